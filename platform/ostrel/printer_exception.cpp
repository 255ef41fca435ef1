/*
 * Joins device and detail into the message before moving them into the members: "LPT1" and
 * "offline" give "LPT1: offline".
 */
#include "platform/ostrel/printer_exception.h"

#include <utility>

OSTREL_DEFINE_EXCEPTION(cPrinterException, cException)

cPrinterException::cPrinterException(Kind kind, std::string device, std::string detail)
    : cException(device.empty() ? detail : device + ": " + detail), mKind(kind),
      mDevice(std::move(device)), mDetail(std::move(detail)) {}

cPrinterException::~cPrinterException() = default;

const cClassDesc* PrinterExceptionClass() {
    return cPrinterException::Type();
}
