#pragma once
// What the label dialogs' tests stand on: the program's resources and
// application with the labels registered, lengths in inches, a database of
// three fields in the test's folder, a label task over it on Letter paper
// without a printer, and the user's label-type file planted with the types
// a test names.

#include "labels/label_task.h"
#include "labels/label_type_file.h"
#include "labels/tests/label_sheets.h"

#include "engine/session/db_session.h"

#include "shell/app/vantor_app.h"

#include "platform/ostrel/resource_module.h"
#include "platform/testkit/modal_driver.h"
#include "platform/testkit/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class cDbSession;

namespace labeltest {

using NamedType = std::pair<std::string, cLabelTypeInfo>;

// The texts of a list's entries, first to last, and the selected one's.
std::vector<std::string> Texts(const std::vector<testkit::ListEntry>& entries);
std::string Selected(const std::vector<testkit::ListEntry>& entries);

class LabelDialogs : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The user's label-type file holds these types, in this order.
    void Plant(const std::vector<NamedType>& types);
    // What labelprobe answers to the arguments (it should succeed).
    std::string Probe(const std::string& arguments) const;
    // The stored names in file order, as labelprobe lists them.
    std::vector<std::string> StoredNames() const;
    std::string FileBytes() const;
    // The task's page: Letter, margins 0.25 at the sides and 0.5 at the
    // top and bottom, no printer; its label `width` by `height`, no gaps.
    void SetTaskLabel(double width, double height);

    // Types `text` into the field `id` of the dialog as a user does (a
    // click, everything selected, the keys) and leaves it with Tab.
    static void Retype(HWND dialog, int id, const std::string& text);

    std::unique_ptr<cResourceModule> mResources;
    std::unique_ptr<cVantorApp> mApp;
    testkit::TempDir mDir;
    std::string mFile;
    std::unique_ptr<cDbSession> mSession;
    std::unique_ptr<cLabelTask> mTask;
    cString mTypesPath;
};

} // namespace labeltest
