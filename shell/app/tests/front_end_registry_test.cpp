// The front end's registry: what a registration leaves out is named before
// the program starts, and a service of a subsystem's own kind is found by
// its type. (Mode managers at work: engine/document/tests.)
#include "shell/app/front_end_registry.h"
#include "shell/docs/file_commands.h"
#include "shell/docs/user_form_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Database services that are only there; nothing here calls them.
class PresentServices : public cDatabaseServices {
public:
    // These answers carry no meaning. The registry is asked only whether services are there, so an
    // object that can be built is enough.
    cDocument* MakeDocument(cVantorApp&) override { return nullptr; }
    WORD OpenDocument(cDocument&, const cFilePath&) override { return 0; }
    WORD CreateDocument(cDocument&, const cFilePath&, WORD) override { return 0; }
    WORD CloseDocument(cDocument&, WORD, WORD) override { return 0; }
    cString GetDatabaseFileName(const cDocument&) override { return cString(); }
    WORD RunNewDialog(cVantorApp&, cFilePath&, const cFileFilter&, const cFilePath&) override {
        return 0;
    }
    WORD RunOpenDialog(cVantorApp&, cFilePath&, const cFileFilter&, WORD, WORD, const cString*,
                       const cFilePath&, WORD*) override {
        return 0;
    }
    void SetDiagnostics(const cDiagnosticsBlock&) override {}
    void ApplyNetworkID(cDocument&) override {}
    WORD RunFileUtility(cVantorApp&, const cFilePath&) override { return 0; }
    std::unique_ptr<cUserFormSettings> OpenUserFormSettings(cDocument&) override { return nullptr; }
    WORD RunCopyDatabase(cDocument&) override { return 1; }
    WORD RunImport(cDocument&, WORD) override { return 0; }
    WORD RunExport(cDocument&) override { return 0; }
};

// A manager that is registered; nothing here builds its document.
class PresentManager : public cModeManager {
public:
    WORD GetRight(cDbAppSession&) const override { return 0; }
    std::unique_ptr<cModeDocument> MakeDocument(cDatabaseDoc&, cDbAppSession&) const override {
        // Throws instead of answering null, so a registry that built a document while looking for
        // what is missing would fail the test.
        throw std::logic_error("not built here");
    }
};

} // namespace

TEST(FrontEndRegistry, NamesTheFirstRequiredRegistrationThatIsMissing) {
    // The registrations are run on a new registry, and missing is the message expected afterwards.
    // An empty message means that nothing is left out.
    struct Case {
        const char* what;
        std::function<void(cFrontEndRegistry&)> registrations;
        std::string missing;
    };
    const Case cases[] = {
        {"nothing required", [](cFrontEndRegistry&) {}, ""},
        {"services required, none there", [](cFrontEndRegistry& r) { r.RequireDatabaseServices(); },
         "No database services are registered."},
        {"services required and there",
         [](cFrontEndRegistry& r) {
             r.RequireDatabaseServices();
             r.SetDatabaseServices(std::make_unique<PresentServices>());
         },
         ""},
        {"a mode required, another one there",
         [](cFrontEndRegistry& r) {
             // The manager is there, but for mode 2. A requirement is met only by a manager of its
             // own number.
             r.RequireMode(3);
             r.SetModeManager(2, std::make_unique<PresentManager>());
         },
         "No manager is registered for mode 3."},
        {"a mode required and there, registered before the requirement",
         [](cFrontEndRegistry& r) {
             // The order of the two calls must not matter: what is missing is worked out when it
             // is asked for, not when a mode is required.
             r.SetModeManager(3, std::make_unique<PresentManager>());
             r.RequireMode(3);
         },
         ""},
        {"a mode taken out again",
         [](cFrontEndRegistry& r) {
             r.RequireMode(4);
             r.SetModeManager(4, std::make_unique<PresentManager>());
             // A null manager takes the registration out, while the requirement of mode 4 stays
             // and is named again.
             r.SetModeManager(4, nullptr);
         },
         "No manager is registered for mode 4."},
        {"services are named before the modes",
         [](cFrontEndRegistry& r) {
             // The mode is required first and yet the services are named, so the order of the
             // message is fixed and does not follow the calls. One message is given even when two
             // things are missing.
             r.RequireMode(1);
             r.RequireDatabaseServices();
         },
         "No database services are registered."},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so no requirement is carried over to the next.
        cFrontEndRegistry registry;
        c.registrations(registry);
        EXPECT_EQ(registry.Missing(), c.missing) << c.what;
    }
}

namespace {
// Has no base class of the registry's; its type is the key. The number tells one instance from
// another.
struct ReportPages {
    int pages = 0;
};
// Never registered, to show that a search by one type does not find a service of another.
struct OtherService {};
} // namespace

TEST(FrontEndRegistry, AServiceOfASubsystemsOwnKindIsFoundByItsType) {
    cFrontEndRegistry registry;
    EXPECT_EQ(registry.GetService<ReportPages>(), nullptr);
    auto first = std::make_unique<ReportPages>();
    first->pages = 3;
    // The registry takes the ownership, so first is empty from here on and the service is read
    // through the registry.
    registry.SetService(std::move(first));
    ASSERT_NE(registry.GetService<ReportPages>(), nullptr);
    EXPECT_EQ(registry.GetService<ReportPages>()->pages, 3);
    EXPECT_EQ(registry.GetService<OtherService>(), nullptr);

    auto second = std::make_unique<ReportPages>();
    second->pages = 7;
    // A second service of the same type takes the place of the first: the answer is 7 now, not 3.
    registry.SetService(std::move(second));
    EXPECT_EQ(registry.GetService<ReportPages>()->pages, 7);
}
