#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/values/TypeName.h"
#include "engine/base/Enum.h"
#include "engine/io/DataFormat.h"
#include "engine/scene/Event.h"
#include "services/session/IResettable.h"
#include "services/session/Ref.h"

namespace Gravik {

namespace session_files {
// "<edition>.<record>.<fileId>.dat", the first two in lower case, for the build's edition.
std::string FileName(std::string_view recordTypeName, std::string_view fileId);
std::filesystem::path PathOf(std::string_view fileName);
bool Exists(std::string_view fileName);
void Delete(std::string_view fileName);
// Deletes the files of the data folder that match the wildcard; false (logged) when one stays.
bool DeleteMatching(std::string_view wildcard);

// The bytes of a session file, or none when there is none to use. A file that is there but cannot
// be read is logged; `decode` answers an error text for bytes that do not hold the record, and
// such a file is logged once and moved aside so the next write cannot destroy it.
GRAVIK_ENUM(ReadOutcome, int, (Missing, 0), (Unreadable, 1), (Decoded, 2));
ReadOutcome Read(std::string_view fileName, std::string_view recordTypeName,
                 const std::function<std::string(std::span<const uint8_t>)>& decode);
// Atomic replace; false (logged) when the data folder refused it. The old file then stays whole.
bool Write(std::string_view fileName, std::span<const uint8_t> bytes);
// A record decoded with values outside their ranges, which were put back to defaults.
void LogSanitized(std::string_view fileName);

// What a session file holds: [record name, the record] in the format, the record an object of the
// registered type `type`. Decoding fills `record` and answers an error text, or none when the bytes
// hold a record of that name.
std::vector<uint8_t> EncodeRecord(std::string_view recordName, std::type_index type, const void* record,
                                  engine::DataFormat format);
std::string DecodeRecord(std::span<const uint8_t> bytes, std::string_view recordName, std::type_index type,
                         void* record, engine::DataFormat format);
// The record as JSON text.
std::string RecordJson(std::type_index type, const void* record);
}  // namespace session_files

// One record of game state for the whole run, mirrored in a file of the persistent data folder.
// Readers see the committed state with every staged mutation replayed on it in staging order; the
// replay happens again at each rebuild, so a mutation states a change relative to its input.
//
// TSession is the concrete session itself; TState a registered value type deriving IResettable.
// Operations that write answer false when the file could not be written: the state in memory then
// holds the change and the next write tries again, and the file keeps its previous content.
template <typename TSession, typename TState>
class BaseSession {
public:
    using Mutation = std::function<void(Ref<TState>&)>;
    static constexpr const char* DefaultFileId = "__default";
    static constexpr engine::DataFormat SerializationFormat = engine::DataFormat::Binary;

    TState EditorState{};

    static TSession& Instance() {
        if (!instance) {
            instance = new TSession();
            instance->EditorState = instance->ReadOnlyStateImpl();
        }
        return *instance;
    }

    static std::string FileId() { return Instance().fileId; }
    // None means the default file. Nothing is read or written.
    static void SetFileId(std::optional<std::string> id) { Instance().fileId = id ? *id : DefaultFileId; }
    static void UseDefaultFile() { Instance().UseDefaultFileImpl(); }
    static std::filesystem::path FilePath() { return Instance().FilePathImpl(); }
    static std::filesystem::path GetFilePath(std::string_view id) {
        return session_files::PathOf(GetFileName(id));
    }
    static std::string GetFileName(std::string_view id) {
        return session_files::FileName(TypeName::Of<TState>(), id);
    }
    static bool FileExist(std::string_view id) { return session_files::Exists(GetFileName(id)); }
    static void DeleteFile(std::string_view id) { session_files::Delete(GetFileName(id)); }

    static TState DefaultState() {
        TState state{};
        state.Reset();
        return state;
    }
    static TState ReadOnlyState() { return Instance().ReadOnlyStateImpl(); }
    // The state as last read or written, before the staged changes; null while the session has
    // not read its file. Neither makes nor loads the session (the state hash reads it).
    static const TState* CommittedState() {
        return instance && instance->state ? &*instance->state : nullptr;
    }
    // True from any change until the view is next rebuilt, staged changes pending or not.
    static bool HasStagedChanged() { return Instance().isStagedStateDirty; }
    // Handlers get the view, in subscription order.
    static engine::Event<TState>& StateUpdated() { return Instance().stateUpdated; }

    static void Stage(Mutation mutation) { Instance().StageImpl(std::move(mutation)); }
    static bool Save(const Mutation& mutation) { return Instance().SaveImpl(mutation); }
    static bool Save() { return Instance().SaveImpl(); }
    static bool SaveStagedChanges() { return Instance().SaveStagedChangesImpl(); }
    static void Load() { Instance().LoadImpl(); }
    // Deletes the files whose id begins with the given one (none: the default id). When that id is
    // in use, the state starts over, is written, and the staged changes go.
    static bool Clear(std::optional<std::string> id) {
        return Instance().ClearImpl(id ? *id : DefaultFileId);
    }
    static void ClearStagedChanges() { Instance().ClearStagedChangesImpl(); }
    // The committed state as JSON text; for debugging.
    static std::string GetJson() {
        if (!Instance().state) return "null";
        return session_files::RecordJson(typeid(TState), &*Instance().state);
    }

protected:
    BaseSession() = default;

private:
    void UseDefaultFileImpl() { fileId = DefaultFileId; }
    std::filesystem::path FilePathImpl() const { return GetFilePath(fileId); }

    TState ReadOnlyStateImpl() {
        if (!state) LoadImpl();
        if (!stagedState || isStagedStateDirty) {
            Ref<TState> ref(*state);
            for (const auto& mutation : mutations) mutation(ref);
            stagedState = std::move(ref.Value);
            isStagedStateDirty = false;
        }
        return *stagedState;
    }

    void StageImpl(Mutation mutation) {
        mutations.push_back(std::move(mutation));
        isStagedStateDirty = true;
        OnSessionUpdated();
    }

    bool SaveImpl(const Mutation& mutation) {
        if (!state) state = LoadFromDisk();
        Ref<TState> ref(*state);
        mutation(ref);
        state = std::move(ref.Value);
        isStagedStateDirty = true;
        OnSessionUpdated();
        return SaveImpl();
    }

    bool SaveImpl() {
        if (!state) {
            LoadImpl();
            return true;
        }
        const bool written = WriteToDisk();
        OnSessionUpdated();
        return written;
    }

    bool SaveStagedChangesImpl() {
        state = ReadOnlyStateImpl();
        ClearStagedChangesNoCallback();
        return SaveImpl();
    }

    void LoadImpl() {
        state = LoadFromDisk();
        isStagedStateDirty = true;
        OnSessionUpdated();
    }

    bool ClearImpl(const std::string& id) {
        bool ok = session_files::DeleteMatching(GetFileName(id + "*"));
        if (id == fileId) {
            state = DefaultState();
            ok = WriteToDisk() && ok;
            ClearStagedChangesImpl();
        }
        return ok;
    }

    void ClearStagedChangesImpl() {
        ClearStagedChangesNoCallback();
        OnSessionUpdated();
    }

    void ClearStagedChangesNoCallback() {
        mutations.clear();
        stagedState.reset();
        isStagedStateDirty = true;
    }

    void OnSessionUpdated() {
        if (stateUpdated.Count() == 0) return;
        stateUpdated.Invoke(ReadOnlyStateImpl());
    }

    // The file names its record type inside, so a file of another record or format is refused.
    // Fields the file leaves out keep their starting values.
    TState LoadFromDisk() const {
        const std::string recordName = TypeName::Of<TState>();
        TState loaded = DefaultState();
        session_files::Read(GetFileName(fileId), recordName,
                            [&](std::span<const uint8_t> bytes) -> std::string {
                                TState decoded = DefaultState();
                                const std::string why = session_files::DecodeRecord(
                                    bytes, recordName, typeid(TState), &decoded, SerializationFormat);
                                if (!why.empty()) return why;
                                loaded = std::move(decoded);
                                if constexpr (requires(TState & s) { s.Sanitize(); })
                                    if (loaded.Sanitize()) session_files::LogSanitized(GetFileName(fileId));
                                return {};
                            });
        return loaded;
    }

    bool WriteToDisk() const {
        return session_files::Write(
            GetFileName(fileId), session_files::EncodeRecord(TypeName::Of<TState>(), typeid(TState), &*state,
                                                             SerializationFormat));
    }

    static inline TSession* instance = nullptr;

    std::string fileId = DefaultFileId;
    std::optional<TState> state;
    std::optional<TState> stagedState;
    bool isStagedStateDirty = false;
    std::vector<Mutation> mutations;
    engine::Event<TState> stateUpdated;
};

}  // namespace Gravik
