/*
 * Keeps the field grid's sort order, visible columns, widths and column order as one object inside
 * a stored task of the database. The task owns the object, writes it ahead of its own data and
 * accepts one through AttachObject. Write and Read must go through the same members in the same
 * order, since nothing in the stream marks them. StructureStartup files the class with the
 * registry.
 */
#include "structure/document/view_settings.h"

#include "engine/session/db_item_data.h"
#include "engine/session/engine_error.h"

#include "foundation/persist/object_stream.h"

#include "platform/dbeng/dbeng.h"

namespace {

constexpr WORD kSettingsVersion = 1;

} // namespace

cStructureViewSettings::cStructureViewSettings() {
    widths.fill(1.0);
    // Column k stands at position k until another order is set.
    for (WORD k = 0; k < kGridColumns; ++k)
        columnOrder[k] = k;
}

void cStructureViewSettings::Write(cObjectStream& stream) const {
    stream.WriteWord(kSettingsVersion);
    stream.WriteWord(sortOrder);
    stream.WriteDword(visibleColumns);
    // Each pass writes 8 + 2 bytes; with nine columns and the 8 bytes above that makes 98.
    for (WORD k = 0; k < kGridColumns; ++k) {
        stream.WriteDouble(widths[k]);
        stream.WriteWord(columnOrder[k]);
    }
}

void cStructureViewSettings::Read(cObjectStream& stream) {
    // The word must still be read, or the sort order would take its value.
    stream.ReadWord(); // the version, whatever it says
    sortOrder = stream.ReadWord();
    visibleColumns = stream.ReadDword();
    for (WORD k = 0; k < kGridColumns; ++k) {
        widths[k] = stream.ReadDouble();
        columnOrder[k] = stream.ReadWord();
    }
}

// ---- cStructureSettingsTask ----------------------------------------------------------------

cStructureSettingsTask::cStructureSettingsTask(cDbSession* session)
    : cDbTask(session), mSettings(std::make_unique<cStructureViewSettings>()) {
    GetRecord().kind = kTaskStructureSettings;
}

void cStructureSettingsTask::WriteData(cDbStoredItemStream& stream) {
    stream.WriteObject(mSettings.get(), true);
    cDbTask::WriteData(stream);
}

void cStructureSettingsTask::AttachObject(WORD kind, std::unique_ptr<cPersistent> object) {
    // An object of another class, or one that Take refuses, is left to the base class.
    if (kind != kClassIdStructureViewSettings || !Take(object, mSettings))
        cDbTask::AttachObject(kind, std::move(object));
}

void cStructureSettingsTask::LoadSettings() {
    FindByName(kStructureSettingsName);
}

void cStructureSettingsTask::SaveSettings() {
    const WORD status = StoreEntry(kStructureSettingsName, 1, 0);
    if (status != 0)
        throw cEngineError(GetSessionNumber(), status, __LINE__);
}

void StructureStartup() {
    // The static's initialiser runs on the first call only, so later calls register nothing.
    static const bool filed = [] {
        RegisterClassFactory(kClassIdStructureViewSettings,
                             &MakeForReading<cStructureViewSettings>);
        return true;
    }();
    (void)filed;
}
