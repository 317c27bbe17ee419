// The host file: where it lives, its whole-field copy, short and unterminated files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "frontend/host_file.h"
#include "temp_dir.h"

namespace {

// A '/' is added only when the directory does not already end in a separator; a trailing backslash
// counts too. An empty directory gives a path at the root.
TEST(HostFilePath, OneSeparatorBetweenDirectoryAndName) {
    struct Case {
        const char *dir;
        const char *path;
    };
    const Case cases[] = {
        {"/etc/cfg", "/etc/cfg/ravir2002.no"},
        {"/etc/cfg/", "/etc/cfg/ravir2002.no"},
        {"C:\\WINDOWS\\", "C:\\WINDOWS\\ravir2002.no"},
        {"", "/ravir2002.no"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HostFilePath(c.dir), c.path) << c.dir;
}

TEST(HostFileDirectory, UsesTheConfigurationHomeElseTheHomeDirectory) {
    TempDir dir;
    EXPECT_EQ(HostFileDirectory(), dir.path() + "config/qorvanta2002/");
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    unsetenv("XDG_CONFIG_HOME");
    // HOME is set without its trailing slash, so HostFileDirectory must supply the separator
    // before ".config".
    setenv("HOME", dir.path().substr(0, dir.path().size() - 1).c_str(), 1);
    EXPECT_EQ(HostFileDirectory(), dir.path() + ".config/qorvanta2002/");
    setenv("HOME", oldHome.c_str(), 1);
}

class HostFileTest : public ::testing::Test {
protected:
    std::string FilePath() const { return dir_.path() + "config/qorvanta2002/ravir2002.no"; }
    TempDir dir_;
};

TEST_F(HostFileTest, MissingFileGivesDefaultsAndWriteCreatesIt) {
    std::memset(g_loginText, 'x', sizeof g_loginText);
    HostFileRead();
    EXPECT_STREQ(g_loginText, "");
    EXPECT_STREQ(g_lobbyHost, kDefaultLobbyHost);
    HostFileWrite();
    std::vector<uint8_t> bytes = ReadBytes(FilePath());
    // 162 bytes are two 81-byte fields: the log-in text at offset 0 and the lobby host at offset
    // 81.
    ASSERT_EQ(bytes.size(), 162u);
    EXPECT_STREQ(reinterpret_cast<const char *>(bytes.data() + 81), kDefaultLobbyHost);
}

TEST_F(HostFileTest, FieldsAreCopiedWholeIncludingBytesAfterTheTerminator) {
    // Every byte gets a letter and only four are zeroed. The rewritten file must then equal the
    // original byte for byte, which shows that read and write keep the bytes after each
    // terminator.
    std::vector<uint8_t> file(162);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = static_cast<uint8_t>('A' + i % 26);
    file[5] = 0;
    file[80] = 0;
    file[81 + 9] = 0;
    file[161] = 0;
    std::filesystem::create_directories(dir_.path() + "config/qorvanta2002");
    WriteBytes(FilePath(), file);
    HostFileRead();
    EXPECT_STREQ(g_loginText, "ABCDE");
    EXPECT_EQ(std::string(g_lobbyHost), std::string(file.begin() + 81, file.begin() + 90));
    HostFileWrite();
    EXPECT_EQ(ReadBytes(FilePath()), file);
}

TEST_F(HostFileTest, ShortOrUnterminatedFilesGiveTerminatedTexts) {
    struct Case {
        size_t size;
        std::string login; // what the log-in text reads as
        std::string host;
    };
    // With 81 or more 'q' bytes, the log-in text reads as 80 characters, so its field's last byte
    // is made a terminator. The host keeps its default until the file holds all 162 bytes, and
    // bytes beyond 162 are ignored.
    const Case cases[] = {
        {0, "", kDefaultLobbyHost},
        {40, "", kDefaultLobbyHost},
        {81, std::string(80, 'q'), kDefaultLobbyHost},
        {161, std::string(80, 'q'), kDefaultLobbyHost},
        {162, std::string(80, 'q'), std::string(80, 'q')},
        {500, std::string(80, 'q'), std::string(80, 'q')},
    };
    std::filesystem::create_directories(dir_.path() + "config/qorvanta2002");
    for (const Case &c : cases) {
        WriteBytes(FilePath(), std::vector<uint8_t>(c.size, 'q'));
        HostFileRead();
        EXPECT_EQ(g_loginText, c.login) << c.size;
        EXPECT_EQ(g_lobbyHost, c.host) << c.size;
    }
}

} // namespace
