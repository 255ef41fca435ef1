#pragma once
// The layout a stored task carries in its body (a report's or a label's
// design): one graphic list, written as one object of the body before the
// task's own objects and taken back from it. A task that was never given
// one holds an empty layout. cLayoutTask<Base> adds it to a task class.

#include "layout/model/graphic_list.h"

#include "engine/session/db_item_data.h"
#include "engine/session/db_task.h"

#include <memory>

class cTaskLayout {
public:
    cTaskLayout();
    cGraphicList& Get() const { return *mLayout; }
    // An empty layout again.
    void Reset();
    void Write(cDbStoredItemStream& stream) const;
    // Takes the object when it is a layout (a class ID with its top bit
    // set that is a graphic list); answers whether it did.
    bool Take(WORD classId, std::unique_ptr<cPersistent>& object);

private:
    std::unique_ptr<cGraphicList> mLayout;
};

template <class Base> class cLayoutTask : public Base {
public:
    cLayoutTask(cDbSession* session, WORD kind) : Base(session) { this->GetRecord().kind = kind; }

    cGraphicList& GetLayout() const { return mLayout.Get(); }
    void Reset() override {
        mLayout.Reset();
        Base::Reset();
    }
    void WriteData(cDbStoredItemStream& stream) override {
        mLayout.Write(stream);
        Base::WriteData(stream);
    }
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override {
        if (!mLayout.Take(kind, object))
            Base::AttachObject(kind, std::move(object));
    }

private:
    cTaskLayout mLayout;
};
