/*
 * Test doubles that log what reaches them and then let the real base classes act. Both DoCommand
 * overrides record the command before forwarding it, so a test can see which document was
 * addressed while normal handling still runs. Tests steer them through public fields: parent is
 * read when CreateViews builds the pane, so it has to be set before a view is opened, and
 * activeView is set by the test and cleared through ForgetActiveView.
 */
#pragma once
// Small documents for the document-base and frame tests: a database
// document that remembers what it is asked, and a view document with a
// plain pane for its view.

#include "shell/docs/database_doc_base.h"
#include "shell/docs/record_text_source.h"
#include "shell/docs/vantor_view_doc.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/visual/menu.h"
#include "platform/ostrel/visual/pane.h"

#include <string>
#include <vector>

namespace doctest {

class ModelDatabase : public cDatabaseDocBase {
public:
    explicit ModelDatabase(cEventHandler* owner) : cDatabaseDocBase(owner) {}
    void ForgetActiveView(cVantorViewDoc* view) override {
        ++forgotten;
        // The call is counted for whichever view is passed, but the pointer is dropped only when
        // that view is the active one.
        if (activeView == view)
            activeView = nullptr;
    }
    WORD ActivateCurrentMode(cVantorDoc*) override { return 1; }
    cVantorViewDoc* GetActiveView() const override { return activeView; }
    cObject* GetCurrentForm() const override { return nullptr; }
    cRecordTextSource* GetCurrentRecordSource() override { return records; }
    cString GetFieldLabel(WORD fieldId) override {
        return cString("Label " + std::to_string(fieldId));
    }
    WORD GetFieldInfo(WORD fieldId) override { return fieldId == 7 ? 0x80 : 0; }
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override {
        commands.push_back(command);
        return cDatabaseDocBase::DoCommand(command, a, b, c);
    }

    cVantorViewDoc* activeView = nullptr;
    cRecordTextSource* records = nullptr;
    int forgotten = 0;
    std::vector<WORD> commands;
};

class ModelView : public cVantorViewDoc {
public:
    ModelView(cDatabaseDocBase* owner, WORD acceleratorId = 0)
        : cVantorViewDoc(owner, nullptr), mAcceleratorId(acceleratorId) {}
    ModelView(cDocument* owner, NoDatabase tag) : cVantorViewDoc(owner, nullptr, tag) {}
    // Runs while the object is still a ModelView; after this body, virtual calls no longer reach
    // the overrides here.
    ~ModelView() override { DestroyViews(); }

    cVisual* CreateViews(WORD, WORD, WORD) override {
        ++created;
        // With failures at 2, two calls throw and the third returns a pane, leaving created at 3
        // because failed attempts count too.
        if (failures > 0) {
            --failures;
            throw cCodedException(4096, 1, "no memory for the view");
        }
        return new cPane(parent, cRect{0, 0, 50, 50});
    }
    WORD GetViewId() const override { return 0; }
    WORD GetAcceleratorId() const override { return mAcceleratorId; }
    WORD DoCommand(WORD command, WORD a, WORD b, WORD c) override {
        commands.push_back(command);
        return cVantorViewDoc::DoCommand(command, a, b, c);
    }
    // Enables one single command of a group the table switched on.
    void UpdateMenus(cMenu* menu, WORD word) override {
        if (menu && enable)
            menu->SetEnabled(enable, 1);
        cVantorViewDoc::UpdateMenus(menu, word);
    }

    cVisual* parent = nullptr;
    int failures = 0;
    int created = 0;
    WORD enable = 0;
    std::vector<WORD> commands;

private:
    WORD mAcceleratorId = 0;
};

} // namespace doctest
