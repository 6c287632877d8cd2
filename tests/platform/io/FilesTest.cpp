/*
 * Checks the file helpers against real temporary folders: whole-file reads, atomic writes,
 * removal, folder creation and path joining. Most weight lies on the atomic write, which is made
 * to fail through a size limit, a missing folder, a folder as target and a read-only folder, while
 * what was there before has to stay as it was. Calls report through a status that carries the path
 * and the reason, and the tests check those texts as well as the files on disk.
 */
#include "platform/io/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/TempFolder.h"

using namespace testsupport;

using engine::Files;
using engine::FileStatus;

namespace {

// Drops the read status, so it suits only places where the text itself is compared.
std::string slurp(const std::string& path) { return Files::ReadAll(path).text; }

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line reads it.
void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Counts files and folders directly inside, not deeper ones. A temporary file left beside a lone
// target would make it 2.
size_t entriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// Lowers the largest file size this process may write, as a full disk would stop a write.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead
    rlimit lowered = saved_;
    // Only the soft limit is lowered. With the hard limit untouched, the destructor can raise the
    // soft one again without special rights.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

}  // namespace

TEST(Files, ReadAllReturnsBytesOrNamesPathAndReason) {
  TempFolder dir;
  // The length of 5 keeps the zero byte; without it the string would end after "a".
  std::string bytes("a\0b\xff\n", 5);
  put(dir / "f.bin", bytes);
  auto read = Files::ReadAll(dir / "f.bin");
  ASSERT_TRUE(read.ok()) << read.status.message();
  EXPECT_EQ(read.text, bytes);

  auto missing = Files::ReadAll(dir / "nope.txt");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.status.path(), dir / "nope.txt");
  EXPECT_NE(missing.status.message().find("No such file"), std::string::npos) << missing.status.message();

  // On Linux a folder can be opened for reading and only the read itself fails, so a check of the
  // open alone would miss this case.
  auto folder = Files::ReadAll(dir.path());
  EXPECT_FALSE(folder.ok());
  EXPECT_NE(folder.status.reason().find("directory"), std::string::npos) << folder.status.reason();
}

TEST(Files, WriteAtomicCreatesAndReplacesLeavingNoTemporaryFile) {
  TempFolder dir;
  const std::string target = dir / "save.json";
  ASSERT_TRUE(Files::WriteAtomic(target, "first")) ;
  EXPECT_EQ(slurp(target), "first");
  ASSERT_TRUE(Files::WriteAtomic(target, "second, longer than the first"));
  EXPECT_EQ(slurp(target), "second, longer than the first");
  ASSERT_TRUE(Files::WriteAtomic(target, ""));
  EXPECT_EQ(slurp(target), "");
  // slurp would not tell an empty file from a failed read, so this count also shows that the
  // target still exists after the empty write.
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(Files, WriteAtomicFailingMidWriteKeepsTheOldFile) {
  TempFolder dir;
  const std::string target = dir / "save.json";
  ASSERT_TRUE(Files::WriteAtomic(target, "old progress"));

  // Declared outside the braces so that it outlives the limit, which must be lifted before the
  // checks read files and print.
  FileStatus status;
  {
    FileSizeLimit limit(64);  // the new text is far longer: the write stops part way
    status = Files::WriteAtomic(target, std::string(4096, 'x'));
  }
  EXPECT_FALSE(status.ok());
  // The status names the path the caller passed, not that of the temporary file.
  EXPECT_EQ(status.path(), target);
  EXPECT_NE(status.reason().find("too large"), std::string::npos) << status.message();
  EXPECT_EQ(slurp(target), "old progress");
  EXPECT_EQ(entriesIn(dir.path()), 1u) << "the temporary file must be removed";
}

TEST(Files, WriteAtomicThatCannotCreateItsTemporaryFileChangesNothing) {
  TempFolder dir;
  // No folder to put the temporary file in.
  FileStatus noFolder = Files::WriteAtomic(dir / "missing/save.json", "x");
  EXPECT_FALSE(noFolder.ok());
  EXPECT_NE(noFolder.message().find("cannot create temporary file"), std::string::npos) << noFolder.message();
  // A missing parent folder is reported, not created on the caller's behalf.
  EXPECT_FALSE(Files::Exists(dir / "missing"));

  // The target is a folder: the rename over it fails and the folder stays as it was.
  ASSERT_TRUE(Files::CreateDirectories(dir / "taken"));
  put(dir / "taken/inside.txt", "kept");
  FileStatus overFolder = Files::WriteAtomic(dir / "taken", "x");
  EXPECT_FALSE(overFolder.ok());
  EXPECT_EQ(slurp(dir / "taken/inside.txt"), "kept");
  // The one entry is the folder "taken", so nothing temporary stays behind after the failed
  // rename.
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(Files, WriteAtomicIntoReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
  TempFolder dir;
  const std::string target = dir / "save.json";
  ASSERT_TRUE(Files::WriteAtomic(target, "old"));
  ::chmod(dir.path().c_str(), 0555);
  // Creating a file needs write permission on its folder, so mode 0555 stops the temporary file
  // although save.json itself stays writable. The mode is restored before the checks so that the
  // folder can be emptied again.
  FileStatus status = Files::WriteAtomic(target, "new");
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.reason().find("Permission denied"), std::string::npos) << status.message();
  EXPECT_EQ(slurp(target), "old");
}

TEST(Files, ExistsRemoveAndCreateDirectories) {
  TempFolder dir;
  ASSERT_TRUE(Files::CreateDirectories(dir / "a/b/c"));
  EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c")) << "an existing folder is fine";
  EXPECT_TRUE(Files::IsDirectory(dir / "a/b/c"));

  put(dir / "a/file", "x");
  EXPECT_TRUE(Files::Exists(dir / "a/file"));
  EXPECT_FALSE(Files::IsDirectory(dir / "a/file"));
  EXPECT_FALSE(Files::CreateDirectories(dir / "a/file").ok()) << "a file is in the way";
  EXPECT_FALSE(Files::CreateDirectories(dir / "a/file/sub").ok());

  EXPECT_TRUE(Files::Remove(dir / "a/file"));
  EXPECT_FALSE(Files::Exists(dir / "a/file"));
  EXPECT_TRUE(Files::Remove(dir / "a/file")) << "removing a missing file is not an error";
  // The folder still holds b/c. Removal is not recursive, so the call fails instead of taking the
  // tree with it.
  FileStatus folder = Files::Remove(dir / "a");
  EXPECT_FALSE(folder.ok());
  EXPECT_EQ(folder.path(), dir / "a");
}

TEST(Files, JoinAndParent) {
  struct Case {
    const char* a;
    const char* b;
    const char* joined;
  };
  // The cases cover a slash that must not be doubled, an absolute second path that replaces the
  // first, and an empty side that adds no slash.
  for (const Case& c : {Case{"/data", "SavedGame.json", "/data/SavedGame.json"},
                        Case{"/data/", "SavedGame.json", "/data/SavedGame.json"},
                        Case{"", "SavedGame.json", "SavedGame.json"},
                        Case{"/data", "/abs/file", "/abs/file"},
                        Case{"/data", "", "/data"}})
    EXPECT_EQ(Files::Join(c.a, c.b), c.joined) << c.a << " + " << c.b;

  EXPECT_EQ(Files::Parent("/data/SavedGame.json"), "/data");
  // The root keeps its slash, and a bare name gives ".", so the result can be used as a folder in
  // both cases.
  EXPECT_EQ(Files::Parent("/SavedGame.json"), "/");
  EXPECT_EQ(Files::Parent("SavedGame.json"), ".");
}
