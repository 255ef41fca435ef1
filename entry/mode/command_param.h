#pragma once
// cCommandParam: what a command handed on to the mode's active view carries
// besides its id: a value word (the field of Go To Field) and a far value
// (the record number of Go To Record, counting from 1).

#include "platform/win/wintypes.h"

class cCommandParam {
public:
    explicit cCommandParam(WORD command, WORD value = 0, LONG farValue = 0)
        : mCommand(command), mValue(value), mFarValue(farValue) {}

    WORD GetCommand() const { return mCommand; }
    WORD GetValue() const { return mValue; }
    void SetValue(WORD value) { mValue = value; }
    LONG GetFarValue() const { return mFarValue; }
    void SetFarValue(LONG value) { mFarValue = value; }

private:
    WORD mCommand;
    WORD mValue;
    LONG mFarValue;
};
