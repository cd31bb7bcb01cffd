#pragma once
// `neurogarden run` in this process: parse its command line, run it and capture what it
// prints; and a folder of files for one test.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/commands/commands.h"
#include "host/platform/data_folder.h"

namespace {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RunResult {
    int status = -1;
    std::string out, err;
    nlohmann::json summary() const { return nlohmann::json::parse(out); }
};

// Parses and runs `neurogarden run ARGS...` in this process, capturing what it prints.
inline RunResult run(std::vector<std::string> args) {
    args.insert(args.begin(), {"neurogarden", "run"});
    CLI::App app;
    std::function<int()> action;
    app::addRunCommand(app, action);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    RunResult r;
    std::stringstream out, err;
    auto* oldOut = std::cout.rdbuf(out.rdbuf());
    auto* oldErr = std::cerr.rdbuf(err.rdbuf());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
        r.status = action ? action() : -1;
    } catch (const CLI::ParseError& e) {
        r.status = app.exit(e, out, err);
    }
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    host::setDataFolder("");
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A fresh folder for the test's files, removed after it.
class RunFolder : public testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        dir = std::filesystem::temp_directory_path() / ("ng-run-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string at(const std::string& name) const { return (dir / name).string(); }
};

}  // namespace
