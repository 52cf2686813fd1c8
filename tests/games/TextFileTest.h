// A test with one text file of its own, in a temporary folder: Write puts the text in it
// and gives its path as the program names it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <unistd.h>

#include "platform/mfc/String.h"
#include "platform/win/Path.h"

class TextFileTest : public ::testing::Test {
protected:
    explicit TextFileTest(std::string name) : m_name(std::move(name)) {}

    void SetUp() override
    {
        char pattern[] = "/tmp/games-text-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        unlink(Host().c_str());
        rmdir(m_folder.c_str());
    }
    std::string Host() const { return m_folder + "/" + m_name; }
    CString Write(const std::string& text) const
    {
        FILE* f = std::fopen(Host().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return WinPathFromHost(Host()).c_str();
    }

    std::string m_name;
    std::string m_folder;
};
