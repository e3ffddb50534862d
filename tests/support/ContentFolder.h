#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/assets/Content.h"

// A throwaway content folder that the test fills file by file; the content root points at it for
// the test's lifetime.
class ContentFolder {
public:
    ContentFolder() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("gravik-content-" + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        engine::Content::SetRoot(root_);
    }
    ~ContentFolder() {
        engine::Content::Reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    void Write(const std::string& relative, const std::string& text) {
        auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};
