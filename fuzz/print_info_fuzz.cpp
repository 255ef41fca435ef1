// The stored print information over any bytes, as a stored report or label
// task reads it: byte 0 chooses the record (even: the page set-up, class
// 0xD120; odd: the printer, class 0xD11F), the rest is one object-stream
// record. Damage is a cStreamException; what is read writes again into a
// record that reads back the same (the page set-up's orientation and
// margins, the printer's names and device-mode fields), and a device mode
// that is kept has this platform's size, driver bytes and version.

#include "print/page_setup_info.h"
#include "print/print_info.h"
#include "print/printer_info.h"

#include "foundation/persist/object_stream.h"
#include "fuzz/fuzz_support.h"

#include "platform/ostrel/memory_stream.h"
#include "platform/ostrel/stream_exception.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

template <class T> std::unique_ptr<T> Read(const std::string& bytes) {
    cMemoryStream memory = cMemoryStream::FromBytes(bytes);
    cObjectStream stream(&memory);
    std::unique_ptr<T> object;
    stream.ReadObject(object);
    stream.FinishReading();
    return object;
}

std::string Write(const cPersistent& part) {
    cMemoryStream memory;
    cObjectStream stream(&memory);
    stream.WriteObject(&part, true);
    return memory.Bytes();
}

void CheckPageSetup(const std::string& record) {
    std::unique_ptr<cPageSetupInfo> read;
    try {
        read = Read<cPageSetupInfo>(record);
    } catch (const cStreamException&) {
        return;
    }
    if (!read)
        return; // the stream's empty object
    const std::unique_ptr<cPageSetupInfo> again = Read<cPageSetupInfo>(Write(*read));
    fuzz::Check(again->GetOrientation() == read->GetOrientation());
    cLength a[4], b[4];
    read->GetMargins(a[0], a[1], a[2], a[3]);
    again->GetMargins(b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i)
        fuzz::Check(a[i].GetValue() == b[i].GetValue());
}

void CheckPrinter(const std::string& record) {
    std::unique_ptr<cPrinterInfo> read;
    try {
        read = Read<cPrinterInfo>(record);
    } catch (const cStreamException&) {
        return;
    }
    if (!read)
        return; // the stream's empty object
    if (const DEVMODE* mode = read->LockDevMode()) {
        fuzz::Check(mode->dmSize == sizeof(DEVMODE) && mode->dmDriverExtra == 0 &&
                    mode->dmSpecVersion == DM_SPECVERSION);
        read->UnlockDevMode();
    }
    const std::unique_ptr<cPrinterInfo> again = Read<cPrinterInfo>(Write(*read));
    std::string d1, v1, p1, d2, v2, p2;
    fuzz::Check(read->GetNames(d1, v1, p1) == again->GetNames(d2, v2, p2));
    fuzz::Check(d1 == d2 && v1 == v2 && p1 == p2);
    const DEVMODE* first = read->LockDevMode();
    const DEVMODE* second = again->LockDevMode();
    fuzz::Check((first == nullptr) == (second == nullptr));
    if (first && second)
        fuzz::Check(std::memcmp(first, second, sizeof(DEVMODE)) == 0);
    if (first)
        read->UnlockDevMode();
    if (second)
        again->UnlockDevMode();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrintInfoStartup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        CheckPageSetup(record);
    else
        CheckPrinter(record);
    return 0;
}
