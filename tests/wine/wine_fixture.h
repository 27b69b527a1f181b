// A test of the Windows programs: a Wine session, the sample product
// installed in the run's prefix (registry values and folder), and a patch
// folder outside the prefix with the Windows programs copied in.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/wine/wine_session.h"

class WineTest : public ::testing::Test {
public:
    // The product as the registry names it, and its folder in both forms.
    static constexpr char kProductKey[] = "SampleGame";
    static constexpr char kInstallFolder[] = "Program Files (x86)/Sample";
    static constexpr char kInstallLocation[] = "C:\\Program Files (x86)\\Sample\\";

    void SetUp() override;

    // The installation's files (native paths).
    std::string install(const std::string& relative = "") const;
    // The patch folder (native path).
    std::string patch(const std::string& relative = "") const;
    // Copies the sample installation into the prefix afresh.
    void installSample();
    // Registers the product's uninstall key with `location` as InstallLocation.
    void registerProduct(const std::string& location = kInstallLocation);
    // The folder where the tests leave their screenshots.
    static std::string screenshotFolder();

    WineSession wine;
    ScratchDir dir;
};

// The texts the programs show.
extern const char16_t kConfirm[];
extern const char16_t kCompleted[];
extern const char16_t kDeclined[];
extern const char16_t kWrongVersion[];
extern const char16_t kTitle[];
