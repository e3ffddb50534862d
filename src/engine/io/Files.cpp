/*
 * Reads, lists, deletes and sets files aside by direct system calls, and replaces them atomically.
 * Both write methods run WriteAtomically: under one process-wide lock it clears old temporaries,
 * fills and syncs a new one, renames it over the target and then syncs the folder. Both read
 * methods share ReadWhole, and DeleteMatching builds on ListFiles, MatchesWildcard and Delete.
 * Failures become text through Describe and DescribeErrno, so errno has to be picked up before
 * another call can change it. The state kept between calls is the write lock, the generator of
 * temporary names and the injected test function.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <new>
#include <random>
#include <system_error>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Reason(int err) {
    return std::generic_category().message(err);
}

std::string Describe(std::string_view action, const fs::path& path, std::string_view reason) {
    return Format("Cannot {0} '{1}': {2}", action, path.string(), reason);
}

std::string DescribeErrno(std::string_view action, const fs::path& path, int err) {
    return Describe(action, path, Reason(err));
}

struct Injection {
    std::mutex mutex;
    std::function<bool(AtomicWriteStage)> inject;
};

Injection& GetInjection() {
    static Injection injection;
    return injection;
}

// Works on a copy so that the function runs without the injection lock and may itself call
// SetFailureInjection. WriteAtomically still holds the write lock at that point, so the function
// must not write through Files: that would wait on itself.
bool Injected(AtomicWriteStage stage) {
    std::function<bool(AtomicWriteStage)> inject;
    {
        Injection& injection = GetInjection();
        std::lock_guard lock(injection.mutex);
        inject = injection.inject;
    }
    return inject && inject(stage);
}

// One writer at a time: two writes of the same file would share its temporary.
std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}

// Sole owner of a descriptor; a negative number means nothing is owned. It can be moved into a new
// object but not assigned.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The source is left with -1; otherwise both destructors would close the same number, which
    // the system may have given to another file by then.
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and returns the error, or 0.
    int Close() {
        // The member becomes -1 before the result is known, so the destructor does not close again
        // even when this close reports an error.
        int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// One write may accept only part of the data, so the loop goes on from what was taken: of 10
// bytes, a first call taking 6 leaves the last 4 for the next. Returns 0 or the errno; an empty
// span succeeds without a call.
int WriteFully(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // Interrupted by a signal before anything was written, so the same range is tried
            // again.
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// The rename is only durable once the folder's entry list is on disk too.
void SyncFolder(const fs::path& file) {
    fs::path folder = file.parent_path();
    // A bare name such as "a.sav" has an empty parent, which open would refuse; its folder is the
    // current one.
    if (folder.empty()) folder = ".";
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid() || ::fsync(dir.Get()) != 0) {
        // The new content is in place; only its survival of a power loss is in doubt.
        Log::Warning(DescribeErrno("sync the folder of", file, errno));
    }
}

// Temporaries are "<name>.<16 hex digits>.tmp" beside the target.
bool IsTemporaryOf(const std::string& name, const std::string& candidate) {
    constexpr size_t kDigits = 16;
    // The length is compared first, which keeps the index below in range. For "a.sav" a temporary
    // has 5 + 1 + 16 + 4 = 26 characters.
    if (candidate.size() != name.size() + 1 + kDigits + 4 || !candidate.starts_with(name) ||
        candidate[name.size()] != '.' || !candidate.ends_with(".tmp"))
        return false;
    return std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(name.size() + 1), candidate.end() - 4,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Removes what earlier writes of the file left when their process died. Removing a name never
// follows it, so a link planted there only loses itself.
void RemoveStaleTemporaries(const fs::path& path) {
    // Call this only with the write lock held, or it could remove the temporary another thread is
    // still filling. It is best effort: a folder that cannot be listed ends the loop silently, and
    // the write goes on under a fresh name.
    const std::string name = path.filename().string();
    std::error_code ec;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (IsTemporaryOf(name, it->path().filename().string())) ::unlink(it->path().c_str());
}

// A temporary of a fresh name, made by this call and never reached through a link: an existing
// name, a planted link among them, is refused by the system and another name tried.
Descriptor CreateTemporary(const fs::path& path, fs::path& temp, int& err) {
    // The generator is not thread-safe by itself; the write lock held by WriteAtomically protects
    // it.
    static std::mt19937_64 names(std::random_device{}());
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Starts again from the target, since the suffix is appended and would otherwise pile up
        // with each attempt.
        temp = path;
        // Padded with zeros to 16 digits because IsTemporaryOf accepts exactly that many; a
        // shorter name would never be cleaned up.
        temp += Format(".{0:016x}.tmp", names());
        Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        // Only a taken name is worth another try; other errors, such as a missing folder, would
        // just repeat. The caller may read `err` only when the descriptor is invalid, as a
        // successful open does not reset errno.
        if (fd.Valid() || errno != EEXIST) {
            err = errno;
            return fd;
        }
    }
    err = EEXIST;
    return Descriptor(-1);
}

FileResult<void> WriteAtomically(const fs::path& path, std::span<const uint8_t> bytes) {
    // Refuses an empty path and one ending in a slash, such as "saves/", which leave no name to
    // build the temporary from.
    if (!path.has_filename()) return FileResult<void>::Failure(Describe("write", path, "not a file path"));
    std::lock_guard lock(WriteMutex());
    RemoveStaleTemporaries(path);
    fs::path temp;
    int openError = 0;
    Descriptor fd = CreateTemporary(path, temp, openError);
    if (!fd.Valid()) return FileResult<void>::Failure(DescribeErrno("write", path, openError));
    // The error comes in by value, so the close and unlink here cannot overwrite the errno being
    // reported.
    auto abandon = [&](int err) {
        fd.Close();
        ::unlink(temp.c_str());
        return FileResult<void>::Failure(DescribeErrno("write", path, err));
    };
    // Leaves the temporary in place, as a real crash would; the descriptor is closed by its
    // destructor.
    const auto crashed = [&] {
        return FileResult<void>::Failure(Describe("write", path, "simulated crash"));
    };

    if (int err = WriteFully(fd.Get(), bytes)) return abandon(err);
    if (Injected(AtomicWriteStage::AfterTemporaryWritten)) return crashed();
    // Must come before the rename. Otherwise a power loss could keep the new name but not the
    // data, leaving an empty or partial file where the old one was.
    if (::fsync(fd.Get()) != 0) return abandon(errno);
    // Closed by hand because some file systems report a failed write only here, while the old file
    // can still be kept.
    if (int err = fd.Close()) {
        ::unlink(temp.c_str());
        return FileResult<void>::Failure(DescribeErrno("write", path, err));
    }
    if (Injected(AtomicWriteStage::BeforeRename)) return crashed();
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, as the unlink below may change errno.
        int err = errno;
        ::unlink(temp.c_str());
        return FileResult<void>::Failure(DescribeErrno("write", path, err));
    }
    SyncFolder(path);
    return FileResult<void>::Success();
}

template <typename Buffer>
FileResult<Buffer> ReadWhole(const fs::path& path) {
    // Non-blocking so that a pipe or device in the file's place is refused instead of waited on.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) return FileResult<Buffer>::Failure(DescribeErrno("read", path, errno));
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read even if the name is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) return FileResult<Buffer>::Failure(DescribeErrno("read", path, errno));
    // Opening a folder for reading succeeds, so it has to be turned away here.
    if (S_ISDIR(info.st_mode)) return FileResult<Buffer>::Failure(DescribeErrno("read", path, EISDIR));
    if (!S_ISREG(info.st_mode))
        return FileResult<Buffer>::Failure(Describe("read", path, "not a regular file"));
    try {
        Buffer out;
        // The size is a hint only: the file may change while it is read, so read to the end.
        out.reserve(static_cast<size_t>(info.st_size));
        char chunk[64 * 1024];
        for (;;) {
            ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                return FileResult<Buffer>::Failure(DescribeErrno("read", path, errno));
            }
            if (n == 0) break;
            out.insert(out.end(), chunk, chunk + n);
        }
        return out;
    } catch (const std::bad_alloc&) {
        return FileResult<Buffer>::Failure(Describe("read", path, "too large to hold in memory"));
    } catch (const std::length_error&) {
        return FileResult<Buffer>::Failure(Describe("read", path, "too large to hold in memory"));
    }
}

// Bytes in the UTF-8 sequence that starts at `at`; a malformed one counts as a single byte.
size_t SequenceLength(std::string_view text, size_t at) {
    // `at` must lie inside the text. The result is at least 1, so callers always advance. For the
    // bytes C3 A9, C3 & E0 gives C0, hence length 2, and A9 & C0 gives 80, a valid continuation.
    // A9 on its own fits no lead pattern and counts as 1.
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    if (at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return length;
}

// Looks at the name itself, so a link to nothing counts as taken. So does a name whose lookup
// fails for another reason than absence: in doubt, nothing is overwritten.
bool NameTaken(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames without replacing: true when done, false with `err` set otherwise (EEXIST when taken).
bool RenameNoReplace(const fs::path& from, const fs::path& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // A file system without no-replace renames: check, then rename (one process owns the folder).
    if (NameTaken(to)) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

}  // namespace

FileResult<std::vector<uint8_t>> Files::ReadAllBytes(const fs::path& path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

FileResult<std::string> Files::ReadAllText(const fs::path& path) {
    return ReadWhole<std::string>(path);
}

FileResult<void> Files::WriteAllBytes(const fs::path& path, std::span<const uint8_t> bytes) {
    return WriteAtomically(path, bytes);
}

FileResult<void> Files::WriteAllText(const fs::path& path, std::string_view text) {
    return WriteAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

FileResult<void> Files::Delete(const fs::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return FileResult<void>::Success();
    return FileResult<void>::Failure(DescribeErrno("delete", path, errno));
}

bool Files::Exists(const fs::path& path) {
    std::error_code ec;
    // Errors also give false, so false does not prove that the name is free.
    return fs::is_regular_file(path, ec);
}

FileResult<std::vector<std::string>> Files::ListFiles(const fs::path& folder, std::string_view wildcard) {
    using Result = FileResult<std::vector<std::string>>;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec == std::errc::no_such_file_or_directory) return std::vector<std::string>{};
    if (ec) return Result::Failure(Describe("list", folder, ec.message()));
    std::vector<std::string> names;
    try {
        // A failed increment turns the iterator into the end, so the loop stops and the check
        // after it reports `ec` instead of returning a partial list.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            // Kept apart from `ec` so that one entry that cannot be examined, perhaps just
            // deleted, is skipped without failing the whole listing.
            std::error_code entryError;
            if (!it->is_regular_file(entryError)) continue;
            std::string name = it->path().filename().string();
            if (MatchesWildcard(name, wildcard)) names.push_back(std::move(name));
        }
    } catch (const std::bad_alloc&) {
        return Result::Failure(Describe("list", folder, "out of memory"));
    }
    if (ec) return Result::Failure(Describe("list", folder, ec.message()));
    // The system returns entries in no fixed order. This one goes by bytes: "s10" comes before
    // "s2".
    std::sort(names.begin(), names.end());
    return names;
}

FileResult<size_t> Files::DeleteMatching(const fs::path& folder, std::string_view wildcard) {
    auto listed = ListFiles(folder, wildcard);
    if (!listed) return FileResult<size_t>::Failure(listed.Error());
    size_t deleted = 0;
    std::string errors;
    // The list is complete before the first deletion, so no folder is changed while it is being
    // walked. A file that vanishes in between still counts as deleted, because Delete accepts a
    // missing one.
    for (const std::string& name : listed.Value()) {
        auto result = Delete(folder / name);
        if (result) {
            ++deleted;
        } else {
            if (!errors.empty()) errors += "; ";
            errors += result.Error();
        }
    }
    // The result holds either a count or an error, so after a partial failure the number already
    // deleted is not returned.
    if (!errors.empty()) return FileResult<size_t>::Failure(errors);
    return deleted;
}

bool Files::MatchesWildcard(std::string_view name, std::string_view wildcard) {
    // Greedy with one backtrack point: on a mismatch the last '*' takes one more character.
    // Linear in practice, and no pattern can make it blow up the way a naive recursion would.
    size_t p = 0, n = 0;
    // `starP` is the latest '*' and `starN` the place in the name where its run currently ends.
    // Matching "save12.dat" with "save*.dat" sets both to 4; '1' and '2' each fail against '.',
    // moving `starN` to 5 and then 6, from where ".dat" fits.
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < wildcard.size() && wildcard[p] == '*') {
            // The star first matches nothing. Forgetting an earlier star loses no match, since the
            // later one can absorb whatever the earlier would have.
            starP = p++;
            starN = n;
        } else if (p < wildcard.size() && wildcard[p] == '?') {
            ++p;
            n += SequenceLength(name, n);
        } else if (p < wildcard.size() && wildcard[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            // Grows by a whole sequence so that a following '?' does not start in the middle of a
            // character.
            starN += SequenceLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < wildcard.size() && wildcard[p] == '*') ++p;
    // The name is used up, so what is left of the pattern must have been stars alone: "a*" matches
    // "a", but "a?" does not.
    return p == wildcard.size();
}

FileResult<fs::path> Files::KeepAside(const fs::path& path) {
    using Result = FileResult<fs::path>;
    if (!path.has_filename()) return Result::Failure(Describe("keep aside", path, "not a file path"));
    struct stat info {};
    // Examines a link itself, which is also what the rename moves. A missing file fails here.
    if (::lstat(path.c_str(), &info) != 0) return Result::Failure(DescribeErrno("keep aside", path, errno));
    if (S_ISDIR(info.st_mode)) return Result::Failure(DescribeErrno("keep aside", path, EISDIR));
    constexpr int kMaxAside = 1000;
    for (int n = 0; n < kMaxAside; ++n) {
        fs::path aside = path;
        aside += n == 0 ? std::string(".corrupt") : Format(".corrupt.{0}", n);
        int err = 0;
        // The rename itself tests whether the name is free. With ".corrupt" and ".corrupt.1"
        // taken, the third round moves the file to ".corrupt.2"; an error other than a taken name
        // ends the search.
        if (RenameNoReplace(path, aside, err)) return aside;
        if (err != EEXIST) return Result::Failure(DescribeErrno("keep aside", path, err));
    }
    return Result::Failure(Describe("keep aside", path, "too many corrupt copies are kept already"));
}

void Files::SetFailureInjection(std::function<bool(AtomicWriteStage)> inject) {
    Injection& injection = GetInjection();
    std::lock_guard lock(injection.mutex);
    // A stage already being asked may still run the previous function, as Injected calls its own
    // copy.
    injection.inject = std::move(inject);
}

}  // namespace engine
