#pragma once
// The structure editor's view settings, kept in the database as the stored
// task of kind 32 named "default": the order the fields are listed in, which
// grid columns show, their widths and their order.
//
// Stored form (class 0xFB4B, 98 bytes): the version word 1, the sort order
// word, the visible-columns mask (32 bits), then nine records of a width (an
// 8-byte IEEE double, in inches) and the column number at that display
// position (a word). All little-endian. A width read back is horizontal;
// the version is not checked.

#include "structure/structure_ids.h"

#include "engine/session/db_task.h"

#include "foundation/persist/persistent.h"

#include "platform/ostrel/object.h"

#include <array>
#include <memory>

class cStructureViewSettings : public cObject, public cPersistent {
public:
    cStructureViewSettings();
    explicit cStructureViewSettings(cStreamInit) {}

    WORD GetClassID() const override { return kClassIdStructureViewSettings; }
    void Write(cObjectStream& stream) const override;
    void Read(cObjectStream& stream) override;

    WORD sortOrder = 0;
    DWORD visibleColumns = 0xFFFFFFFF;
    std::array<double, kGridColumns> widths{};
    std::array<WORD, kGridColumns> columnOrder{};
};

class cStructureSettingsTask : public cDbTask {
public:
    explicit cStructureSettingsTask(cDbSession* session);

    void WriteData(cDbStoredItemStream& stream) override;
    void AttachObject(WORD kind, std::unique_ptr<cPersistent> object) override;

    cStructureViewSettings& GetSettings() { return *mSettings; }
    // Reads the stored "default" settings; the defaults stay when none are
    // stored.
    void LoadSettings();
    // Stores the settings as "default", replacing the earlier ones.
    void SaveSettings();

private:
    std::unique_ptr<cStructureViewSettings> mSettings;
};

// Files the view settings' class with the class registry; once.
void StructureStartup();
