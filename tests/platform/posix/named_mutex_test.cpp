/*
 * Checks named mutexes kept in a lock folder named by PLATFORM_MUTEX_DIR, which each test points
 * at its own scratch folder. The first creator gets error 0, and later ones get a valid handle
 * with kErrorAlreadyExists. The name is free again once the owner closes its handle or is killed,
 * even while a program it started still runs. A folder, FIFO or unopenable file at the name, a
 * missing folder, or a slash gives no handle.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/mutex.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr char16_t kName[] = u"__st_menu_setup__";

// Every test gets a lock folder of its own.
class NamedMutexTest : public ::testing::Test {
protected:
    // TearDown unsets the variable so it does not reach later tests.
    void SetUp() override { setenv("PLATFORM_MUTEX_DIR", dir.path().c_str(), 1); }
    void TearDown() override { unsetenv("PLATFORM_MUTEX_DIR"); }

    platform::NamedMutex create(unsigned* lastError) {
        *lastError = 12345;
        return platform::createNamedMutex(kName, lastError);
    }

    ScratchDir dir;
};

TEST_F(NamedMutexTest, FirstCreatorOwnsItAndLaterOnesSeeItExists) {
    unsigned firstError = 0, secondError = 0;
    platform::NamedMutex first = create(&firstError);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(firstError, 0u);

    platform::NamedMutex second = create(&secondError);
    // The second handle is valid; only lastError shows that the name was already held.
    EXPECT_TRUE(second.isValid());
    EXPECT_EQ(secondError, platform::kErrorAlreadyExists);
}

TEST_F(NamedMutexTest, ClosingTheOwnerFreesTheName) {
    unsigned lastError = 0;
    platform::NamedMutex first = create(&lastError);
    first.close();
    EXPECT_FALSE(first.isValid());
    platform::NamedMutex again = create(&lastError);
    EXPECT_TRUE(again.isValid());
    EXPECT_EQ(lastError, 0u);
}

TEST_F(NamedMutexTest, TheSystemFreesItWhenTheOwnerIsKilled) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t owner = fork();
    // The child reports 'y' only as first creator, then sits in pause() until it is killed, never
    // closing the handle.
    if (owner == 0) {
        unsigned lastError = 0;
        platform::NamedMutex held = platform::createNamedMutex(kName, &lastError);
        const char taken = held.isValid() && lastError == 0 ? 'y' : 'n';
        (void)!write(ready[1], &taken, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    ASSERT_EQ(taken, 'y');

    unsigned lastError = 0;
    EXPECT_TRUE(create(&lastError).isValid());
    EXPECT_EQ(lastError, platform::kErrorAlreadyExists);

    kill(owner, SIGKILL);
    waitpid(owner, nullptr, 0);
    // SIGKILL gives the child no chance to close the handle, so the name must come free once the
    // process is gone.
    platform::NamedMutex after = create(&lastError);
    EXPECT_TRUE(after.isValid());
    EXPECT_EQ(lastError, 0u);
}

TEST_F(NamedMutexTest, ANameTakenByAnotherKindOfObjectGivesNoHandle) {
    ASSERT_EQ(mkdir(dir.file("__st_menu_setup__").c_str(), 0700), 0);
    unsigned lastError = 0;
    EXPECT_FALSE(create(&lastError).isValid());
    EXPECT_NE(lastError, 0u);
}

TEST_F(NamedMutexTest, AFifoAtTheNameGivesNoHandleWithoutHanging) {
    // A FIFO must fail, not block the open waiting for a writer.
    ASSERT_EQ(mkfifo(dir.file("__st_menu_setup__").c_str(), 0600), 0);
    unsigned lastError = 0;
    EXPECT_FALSE(create(&lastError).isValid());
    EXPECT_NE(lastError, 0u);
}

TEST_F(NamedMutexTest, AFolderThatIsNotThereGivesNoHandle) {
    setenv("PLATFORM_MUTEX_DIR", dir.file("missing").c_str(), 1);
    unsigned lastError = 0;
    EXPECT_FALSE(create(&lastError).isValid());
    EXPECT_NE(lastError, 0u);
}

TEST_F(NamedMutexTest, AFileWeMayNotOpenGivesNoHandle) {
    // Root passes permission checks, so the mode-0 file would open.
    if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
    ASSERT_TRUE(writeFile(dir.file("__st_menu_setup__"), ""));
    ASSERT_EQ(chmod(dir.file("__st_menu_setup__").c_str(), 0), 0);
    unsigned lastError = 0;
    EXPECT_FALSE(create(&lastError).isValid());
    EXPECT_EQ(lastError, 5u);  // access denied
}

TEST_F(NamedMutexTest, NamesWithASlashAreRefused) {
    unsigned lastError = 0;
    EXPECT_FALSE(platform::createNamedMutex(u"a/b", &lastError).isValid());
    EXPECT_EQ(lastError, 123u);
}

TEST_F(NamedMutexTest, ProgramsStartedLaterDoNotInheritIt) {
    unsigned lastError = 0;
    platform::NamedMutex held = create(&lastError);
    ASSERT_EQ(lastError, 0u);
    // A child that outlives our handle must not keep the name taken. The
    // close-on-exec pipe tells when the exec has happened.
    int execed[2];
    ASSERT_EQ(pipe2(execed, O_CLOEXEC), 0);
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sleep", "sleep", "5", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(execed[1]);
    char none;
    // read returns 0 only once every write end is closed: ours above, and the child's at exec,
    // since the pipe is close-on-exec.
    EXPECT_EQ(read(execed[0], &none, 1), 0);
    close(execed[0]);
    // The name must come free while sleep still runs, so the handle must not pass into the exec'd
    // program.
    held.close();
    platform::NamedMutex again = create(&lastError);
    EXPECT_EQ(lastError, 0u);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST_F(NamedMutexTest, WithoutAnyFolderGivenAPrivateOneUnderTmpServes) {
    // Clearing both variables forces the fallback folder under /tmp; XDG_RUNTIME_DIR is saved to
    // be restored.
    unsetenv("PLATFORM_MUTEX_DIR");
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntimeDir = runtimeDir ? runtimeDir : "";
    unsetenv("XDG_RUNTIME_DIR");
    // The pid in the name keeps runs by the same user apart in the shared /tmp folder.
    const std::string name = "named-mutex-test-" + std::to_string(getpid());
    unsigned lastError = 1;
    platform::NamedMutex held =
        platform::createNamedMutex(std::u16string(name.begin(), name.end()), &lastError);
    EXPECT_TRUE(held.isValid());
    EXPECT_EQ(lastError, 0u);
    const std::string folder = "/tmp/named-mutex-" + std::to_string(geteuid());
    struct stat info{};
    // lstat keeps a symlink from passing as the folder, which must be a real directory, mode 0700,
    // owned by the effective user.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    unlink((folder + "/" + name).c_str());
    if (!savedRuntimeDir.empty()) setenv("XDG_RUNTIME_DIR", savedRuntimeDir.c_str(), 1);
}

}  // namespace
