/*
 * Runs all the tests with the log quiet and captured, so that tests can search its messages.
 */
#include <gtest/gtest.h>

#include "host/platform/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    host::log::setQuiet(true);
    host::log::startCapture();
    return RUN_ALL_TESTS();
}
