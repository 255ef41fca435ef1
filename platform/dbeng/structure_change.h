#pragma once
// The frame of a call that changes the structure: inside a structure change
// (DbFieldAttrOp1094 to DbBeginDesignChange) a failure of any of its calls,
// a Cancel included, undoes the whole change, not only the call's own part.

#include "platform/dbeng/engine_call.h"

namespace dbeng {

template <typename F> DBSTATUS StructureCall(WORD number, F&& work) {
    return Call(number, [&](EngineSession& s) {
        try {
            work(s);
        } catch (...) {
            if (s.hasDatabase() && s.database().inStructureChange())
                s.database().rollbackStructureChange();
            throw;
        }
    });
}

} // namespace dbeng
