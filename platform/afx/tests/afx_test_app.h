// The application object of the framework's tests: it answers message boxes
// itself (recording their texts) and takes part in command routing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "afxdlgs.h"
#include "afxwin.h"

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Framework Test") {}
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    std::vector<std::string> prompts; // every message box shown
    int reply = IDOK;                 // what each one answers
    std::function<void()> during_box; // runs while each one is up
    std::vector<std::string>* log = nullptr;

    afx_msg void On100() { record("app 100"); }
    afx_msg void On101() { record("app 101"); }
    afx_msg void On102() { record("app 102"); }
    afx_msg void On103() { record("app 103"); }
    DECLARE_MESSAGE_MAP()

private:
    void record(const char* what) {
        if (log)
            log->push_back(what);
    }
};

CTestApp& test_app();

// Starts every test from a fresh platform and framework state.
class AfxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Takes every handle ordinary callers can have, then gives `spare` of them back.
class TableFiller {
public:
    explicit TableFiller(std::size_t spare);
    ~TableFiller();
    TableFiller(const TableFiller&) = delete;
    TableFiller& operator=(const TableFiller&) = delete;

private:
    std::vector<std::uint16_t> taken_;
};
