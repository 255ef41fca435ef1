/*
 * Parses a program and walks its statements and expression trees, resolving each label against the
 * database's fields without running anything. A SyntaxError thrown on the way ends the walk and
 * gives the position that is answered, so only the first error met is told.
 */
#include "platform/dbeng/program_check.h"

#include "platform/dbeng/expression.h"

namespace dbeng {

namespace {

using expr::Node;
using expr::NodeKind;
using expr::Statement;
using expr::SyntaxError;

// Labels are compared by their LabelKey; of two fields with the same key, the first in the file's
// order is found.
const FieldDef* FieldByLabel(const DatabaseFile& file, const std::string& label) {
    const std::string key = DatabaseFile::LabelKey(label);
    for (const FieldDef& f : file.fields())
        if (DatabaseFile::LabelKey(f.label) == key)
            return &f;
    return nullptr;
}

class Checker {
public:
    explicit Checker(const DatabaseFile& file) : mFile(file) {}

    // An empty target or a null expression means that the statement has none.
    void statements(const std::vector<Statement>& list) {
        for (const Statement& s : list) {
            if (!s.target.empty())
                field(s.target, s.position);
            if (s.expression)
                expression(*s.expression);
            statements(s.then);
            statements(s.otherwise);
        }
    }

private:
    const FieldDef& field(const std::string& label, std::size_t position) {
        const FieldDef* f = FieldByLabel(mFile, label);
        if (!f)
            throw SyntaxError(position, "No field has this label.");
        if (f->format.type == DBTYPE_PICTURE)
            throw SyntaxError(position, "A picture field has no value a program can use.");
        return *f;
    }

    // Goes down through the arguments, so a field nested inside a call or an operator is tested
    // too.
    void expression(const Node& n) {
        if (n.kind == NodeKind::Field)
            field(n.text, n.position);
        for (const auto& a : n.args)
            expression(*a);
    }

    const DatabaseFile& mFile;
};

} // namespace

std::size_t ProgramErrorPosition(const DatabaseFile& file, std::string_view text) {
    try {
        const expr::Program program = expr::ParseProgram(text);
        Checker(file).statements(program.statements);
        return 0;
    } catch (const SyntaxError& e) {
        return e.position();
    }
}

} // namespace dbeng
