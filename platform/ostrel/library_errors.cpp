/*
 * Maps a message number to the descriptor of the exception class behind it with a plain switch
 * that keeps no state. A number without a class gives null, so callers have to test the answer
 * before using it.
 */
#include "platform/ostrel/library_errors.h"

#include "platform/ostrel/coded_exception.h"
#include "platform/ostrel/file_exception.h"
#include "platform/ostrel/printer_exception.h"
#include "platform/ostrel/resource_exception.h"
#include "platform/ostrel/stream_exception.h"

const cClassDesc* LibraryExceptionClass(int messageNumber) {
    switch (messageNumber) {
    case kMsgResourceException:
        return cResourceException::Type();
    case kMsgFileException:
        return cFileException::Type();
    case kMsgStreamException:
        return cStreamException::Type();
    case kMsgPrinterException:
        return cPrinterException::Type();
    case kMsgCodedException:
        return cCodedException::Type();
    default:
        return nullptr;
    }
}
