#pragma once
// cDrawTool: the common base of the drawing tools (pens, brushes, fonts). A
// tool owns its GDI object, made when it is first selected and deleted with
// the tool.

#include "platform/ostrel/object.h"

#include "platform/win/wintypes.h"

class cDrawTool : public cObject {
    OSTREL_DECLARE_CLASS()
public:
    enum class Kind { Pen, Brush, Font };

    cDrawTool() = default;
    cDrawTool(const cDrawTool&) = delete;
    cDrawTool& operator=(const cDrawTool&) = delete;
    ~cDrawTool() override;

    virtual Kind GetKind() const = 0;
    // The GDI object to select (made on first use; owned by the tool).
    // Throws cCodedException (0, 0) when GDI refuses it.
    void* GetObjectHandle() const;

protected:
    // Makes the GDI object; null when GDI refuses it.
    virtual void* MakeObject() const = 0;
    // Drops the object so that the next use makes it again (after a change).
    void Reset();

private:
    mutable void* mObject = nullptr;
};
