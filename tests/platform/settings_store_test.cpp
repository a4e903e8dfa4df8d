/*
 * Checks that the settings text keeps awkward values, tolerates damage and deletes whole trees of
 * keys.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

namespace vorlen {
namespace {

TEST(SettingsStore, AnyTextSurvivesTheFile) {
    // Written without escapes, the line breaks would start a section called Other, which the last
    // check rules out.
    const std::string awkward = " a=b\\n\\\r\n[Other]\nInjected=1\xC3\xA9\\";
    SettingsStore store;
    store.Write("A\\B", "Recent Game #1", awkward);
    store.WriteNumbers("A\\B", "Window", {-4, 0, 520});

    const SettingsStore read = SettingsStore::Parse(store.Format());
    EXPECT_EQ(read.Read("A\\B", "Recent Game #1"), awkward);
    EXPECT_EQ(read.ReadNumbers("A\\B", "Window", 3), (std::vector<s64>{-4, 0, 520}));
    EXPECT_FALSE(read.HasKey("Other"));
}

TEST(SettingsStore, ADamagedFileGivesWhatIsLeft) {
    // Stray comes before any section, and Huge exceeds 64 bits. The lone [ must not end the
    // section, so Last still belongs to Key, even without a line feed.
    const SettingsStore store = SettingsStore::Parse("Stray=1\n[Key]\r\n\x01\xFF\nGood=7\r\nWord=7x\nEmpty=\nTwo=1 2\n"
                                                     "Huge=99999999999999999999\n[\nLast=-3");
    EXPECT_EQ(store.ReadNumber("Key", "Good"), 7);
    EXPECT_EQ(store.ReadNumber("Key", "Last"), -3);
    for (const char* const name : {"Stray", "Word", "Empty", "Two", "Huge"})
        EXPECT_EQ(store.ReadNumber("Key", name), std::nullopt) << name;
}

TEST(SettingsStore, DeletingATreeSparesKeysThatOnlyStartAlike) {
    // A\B lies below A and goes with it, while AB merely shares the first letter.
    SettingsStore store = SettingsStore::Parse("[A]\nx=1\n[A\\B]\nx=1\n[AB]\nx=1\n");
    store.DeleteTree("A");
    EXPECT_EQ(store.Format(), "[AB]\nx=1\n");
}

} // namespace
} // namespace vorlen
