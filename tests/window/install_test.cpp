// Installing the game as a package would: the programs, and the entry and icon of the desktop's application menu.
#include <gtest/gtest.h>

#include "base/files.h"
#include "platform/bitmap.h"
#include "support/program_output.h"
#include "support/temp_dir.h"

namespace vintaro::test {
namespace {

/// The sizes of the icon theme's folders that desktops look into for an application's icon.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

/// All that the command writes, then "exit" and its exit code. A program without a folder is looked up in PATH.
std::vector<std::string> OutputOf(const std::vector<std::string>& command) {
    std::vector<std::string> script{"/bin/sh", "-c", R"(env "$@" 2>&1; echo "exit $?")", "sh"};
    script.insert(script.end(), command.begin(), command.end());
    ChildProcess process(std::move(script));
    std::vector<std::string> lines;
    while (const std::optional<std::string> line = process.ReadLine(kPatienceMs)) lines.push_back(*line);
    return lines;
}

TEST(Installation, PutsTheGameIntoTheApplicationMenu) {
    const TempDir prefix;
    const std::vector<std::string> installed =
        OutputOf({"cmake", "--install", ProgramFolder(), "--prefix", prefix.Path()});
    ASSERT_EQ(installed.back(), "exit 0") << Join(installed, "\n");

    const std::string entry = prefix.PathOf("share/applications/vintaro.desktop");
    EXPECT_EQ(OutputOf({"desktop-file-validate", entry}), std::vector<std::string>{"exit 0"});
    const std::string text = ReadFile(entry);
    const std::string program = prefix.PathOf("bin/vintaro");
    EXPECT_TRUE(Contains(text, "\nExec=\"" + program + "\"\n")) << text;
    EXPECT_TRUE(Contains(text, "\nIcon=vintaro\n")) << text;
    EXPECT_EQ(OutputOf({program, "--version"}).back(), "exit 0");

    const std::string theme = prefix.PathOf("share/icons/hicolor");
    for (const int size : kIconSizes) {
        const std::string icon = fmt::format("{}/{}x{}/apps/vintaro.png", theme, size, size);
        const std::optional<Bitmap> picture = DecodePicture(TryReadFile(icon).value_or(""));
        ASSERT_TRUE(picture) << icon;
        EXPECT_EQ(picture->size, (PixelSize{size, size})) << icon;
    }
    EXPECT_TRUE(IsSvg(ReadFile(theme + "/scalable/apps/vintaro.svg")));
}

}  // namespace
}  // namespace vintaro::test
