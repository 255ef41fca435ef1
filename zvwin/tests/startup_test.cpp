// The program's start-up table registers the shell's persistable classes,
// the label-size record, the columnar reports' columns and the free-form
// reports' parts, sort entries, options and their holder.

#include "zvwin/module_table.h"

#include "labels/labels_ids.h"
#include "reports/reports_ids.h"

#include "foundation/persist/class_ids.h"
#include "foundation/persist/persistent.h"

#include <gtest/gtest.h>

namespace {

TEST(PersistentClasses, TheProgramsStartUpRegistersThemOnce) {
    RunModuleStartups(ProgramStartupTable());
    RunModuleStartups(ProgramStartupTable());
    for (WORD id :
         {kClassIdPictureFit, kClassIdFontRegistry, kClassIdFontRef, kClassIdRegisteredFont,
          kClassIdPersistentBitmap, kClassIdPersistentMetafile, kClassIdPersistentString,
          kClassIdPersistentRect, kClassIdPersistentPoint, kClassIdLabelSizeInfo,
          kClassIdColumnarColumnList, kClassIdColumnarColumn, kClassIdReportPart,
          kClassIdReportPartsAndSort, kClassIdReportSortEntry, kClassIdReportOptions}) {
        const ClassFactory factory = LookupClassFactory(id);
        ASSERT_NE(factory, nullptr) << std::hex << id;
        EXPECT_EQ(factory()->GetClassID(), id);
    }
}

} // namespace
