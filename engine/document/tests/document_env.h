#pragma once
// What the document tests share: the real resource library as the program's
// resource module and the error reporter's texts, a host whose status line
// and preferences the tests can read and set, and a recorder of the boxes
// the code under test shows.

#include "engine/document/front_end_host.h"

#include "platform/testkit/modal_driver.h"

#include <string>
#include <vector>

namespace doctest {

// Loads the resource library once and makes it the program's module.
void UseResources();

struct Box {
    std::string text;
    std::string caption;
    unsigned style = 0;
};

// Records every message box and answers it with `answer` (IDOK, IDYES...).
class BoxRecorder {
public:
    explicit BoxRecorder(int answer = 1);
    std::vector<Box> boxes;
    int answer;

private:
    testkit::ModalDriver mDriver;
};

class TestHost : public cFrontEndHost {
public:
    TestHost() { SetFrontEndHost(this); }
    ~TestHost() override { SetFrontEndHost(nullptr); }
    const cPreferences* GetPreferences() const override { return preferences; }
    cString GetStatusText() const override { return status; }
    void SetStatusText(const cString& text) override { status = text; }
    cString status;
    const cPreferences* preferences = nullptr;
};

} // namespace doctest
