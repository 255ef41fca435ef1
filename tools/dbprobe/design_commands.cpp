// The design copy: a new database with the fields, attributes and settings of
// another, and by the options its stored items and its users and groups.

#include "tools/dbprobe/probe_tool.h"

#include "platform/win/file_names.h"

#include <iostream>

namespace dbprobe {

namespace {

// Each phase the engine tells, a line each.
WORD TellPhase(WORD, WORD code) {
    if (code == DB_COPYDESIGNEND)
        std::cout << "end\n";
    else
        std::cout << "phase " << code << "\n";
    return 0;
}

} // namespace

int CommandCopyDesign(const std::string& source, const std::string& target,
                      const std::vector<std::string>& options) {
    WORD withItems = 1, withoutSecurity = 0;
    for (const std::string& o : options) {
        if (o == "--no-items")
            withItems = 0;
        else if (o == "--no-users")
            withoutSecurity = 1;
        else
            throw Failure{DBERR_BADARGUMENT, "\"" + o + "\" is not --no-items or --no-users"};
    }
    Open(WithExtension(source));
    DBSTARTBLOCK block{};
    Check(DbGetSessionBlock(Session().n(), &block), "reading the start block");
    block.callbacks.copyDesignPhase = TellPhase;
    Check(DbSetSessionBlock(Session().n(), &block), "setting the start block");
    const std::string name = WithExtension(target);
    probe::cProbeSession copy;
    const WORD started = copy.Start(win::SystemFileName(name));
    if (started == DBERR_NAMETOOLONG)
        throw Failure{started, "the new database's file name is too long"};
    Check(started, "starting the new database's session");
    Check(DbCopyDesign(Session().n(), copy.n(), withItems, withoutSecurity),
          ("copying the design to " + name).c_str());
    return 0;
}

} // namespace dbprobe
