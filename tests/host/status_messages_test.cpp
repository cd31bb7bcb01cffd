/*
 * Posts messages and checks what the store gives back: the newest with its running number, the log
 * copy, and a history cut to kKept entries.
 */
#include "host/platform/status_messages.h"

#include <gtest/gtest.h>

#include "host/platform/log.h"

namespace {

TEST(StatusMessages, TheNewestIsShownAndEveryOneIsLogged) {
    host::log::startCapture();
    host::StatusMessages m;
    EXPECT_EQ(m.latest().number, 0u);
    EXPECT_TRUE(m.latest().text.empty());
    m.post("first");
    m.post("second");
    EXPECT_EQ(m.latest().text, "second");
    EXPECT_EQ(m.latest().number, 2u);
    EXPECT_TRUE(host::log::capturedContains("first"));
    EXPECT_TRUE(host::log::capturedContains("second"));
    host::log::clearCapture();
}

TEST(StatusMessages, KeepsABoundedHistory) {
    host::log::setQuiet(true);
    host::StatusMessages m;
    // Texts run from "0" while numbers run from 1. Five posts over the limit push out "0" to "4",
    // so "5" is the oldest left and the last is numbered kKept + 5.
    for (std::size_t i = 0; i < host::StatusMessages::kKept + 5; ++i) m.post(std::to_string(i));
    ASSERT_EQ(m.recent().size(), host::StatusMessages::kKept);
    EXPECT_EQ(m.recent().front().text, "5");
    EXPECT_EQ(m.recent().back().number, host::StatusMessages::kKept + 5);
}

}  // namespace
