// The tests' own work folders: a place where none can be made is passed
// over for the next, and when no place works the test ends saying where
// it tried, instead of dying without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/work_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(WorkFolderPlaces, APlaceWhereNoFolderCanBeMadeIsPassedOverForTheNext) {
    WorkFolder outer("places");
    const fs::path file = outer.path / "a-file";
    std::ofstream(file) << "not a folder";
    const fs::path good = outer.path / "good";
    fs::create_directory(good);

    const fs::path made = make_work_folder("next", {file.string(), (outer.path / "gone").string(), good.string()});
    EXPECT_EQ(made.parent_path(), good);
    EXPECT_EQ(made.filename().string().rfind("lexaton-next-", 0), 0u) << made;
    EXPECT_TRUE(fs::is_directory(made));
}

TEST(WorkFolderPlaces, WhenNoPlaceWorksTheTestEndsNamingEachPlaceAndWhy) {
    WorkFolder outer("noplace");
    const fs::path file = outer.path / "a-file";
    std::ofstream(file) << "not a folder";
    const std::string gone = (outer.path / "gone").string();
    EXPECT_EXIT(make_work_folder("fuzz", {file.string(), gone}), testing::ExitedWithCode(EXIT_FAILURE),
                "lexaton test: no work folder for fuzz can be made in " + file.string() +
                    " \\(Not a directory\\), " + gone + " \\(No such file or directory\\)");
}

}  // namespace
