#pragma once
// cPrinterException: printing could not go on: no printer can be had, a
// printer failed (a file that cannot be written, a queue that went away), or
// the user cancelled the document. The central error reporter shows message
// 1012 for it; the print job names the printer and the reason itself, and
// says nothing of a cancel.

#include "platform/ostrel/exception.h"

#include <string>

class cPrinterException : public cException {
    OSTREL_DECLARE_EXCEPTION()
public:
    enum class Kind { NoPrinter, Failed, UserAbort };
    // `device` is the printer's name (empty when none); `detail` what went
    // wrong, in the platform's words.
    cPrinterException(Kind kind, std::string device, std::string detail);
    ~cPrinterException() override;

    Kind GetKind() const { return mKind; }
    const std::string& GetDevice() const { return mDevice; }
    const std::string& GetDetail() const { return mDetail; }

private:
    Kind mKind;
    std::string mDevice;
    std::string mDetail;
};

// The printer exception's descriptor.
const cClassDesc* PrinterExceptionClass();
