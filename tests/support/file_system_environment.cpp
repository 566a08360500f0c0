// Installs the Linux file system before any test runs, as the program does
// at start, so stored settings and save folders work in every suite.
#include "platform/files/linux_file_system.hpp"

#include <gtest/gtest.h>

namespace {

class FileSystemEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { engine::FileSystem::Install(&platform::LinuxFileSystem::Shared()); }
};

// Registered before main runs; gtest owns and deletes it.
[[maybe_unused]] ::testing::Environment* const installed =
    ::testing::AddGlobalTestEnvironment(new FileSystemEnvironment);

} // namespace
