/*
 * Names, reads, writes and deletes the session files in the persistent data folder and turns
 * records into bytes and back for the BaseSession template, which passes a record as a void
 * pointer with its type. Loading runs from Read, which fetches the bytes, into the caller's decode
 * callback, which calls DecodeRecord; saving runs EncodeRecord and hands the bytes to Write.
 * Nothing is kept between calls except the files themselves. Failed file operations are logged
 * here, while decoding errors come back as text.
 */
#include "services/session/BaseSession.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PersistentData.h"
#include "engine/io/Serializer.h"
#include "services/settings/GravikApplicationSettings.h"

namespace Gravik {

namespace session_files {
namespace {
// The lambda takes unsigned char because std::tolower is undefined for most negative values, which
// a plain char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

// The file id keeps its case and may carry a wildcard: for the record SaveFile,
// BaseSession::ClearImpl passes `__default*` and gets `<edition>.savefile.__default*.dat`, which
// goes to DeleteMatching.
std::string FileName(std::string_view recordTypeName, std::string_view fileId) {
    const auto edition = GravikApplicationSettings::Instance().GameMode;
    return Lower(GravikApplicationSettings::EditionName(edition)) + "." + Lower(std::string(recordTypeName)) +
           "." + std::string(fileId) + ".dat";
}

std::filesystem::path PathOf(std::string_view fileName) {
    return engine::PersistentData::PathOf(fileName);
}

bool Exists(std::string_view fileName) {
    return engine::Files::Exists(PathOf(fileName));
}

void Delete(std::string_view fileName) {
    if (auto deleted = engine::Files::Delete(PathOf(fileName)); !deleted)
        engine::Log::Error("SESSION: could not delete a session file: " + deleted.Error());
}

bool DeleteMatching(std::string_view wildcard) {
    auto deleted = engine::Files::DeleteMatching(engine::PersistentData::Folder(), wildcard);
    if (!deleted) engine::Log::Error("SESSION: could not delete every session file: " + deleted.Error());
    return deleted.Ok();
}

ReadOutcome Read(std::string_view fileName, std::string_view recordTypeName,
                 const std::function<std::string(std::span<const uint8_t>)>& decode) {
    const auto path = PathOf(fileName);
    if (!engine::Files::Exists(path)) return ReadOutcome::Missing;
    auto bytes = engine::Files::ReadAllBytes(path);
    if (!bytes) {
        engine::Log::Error(engine::Format("SESSION: could not read '{0}' ({1}); using the starting values.",
                                          fileName, bytes.Error()));
        return ReadOutcome::Unreadable;
    }
    // The callback's text decides the outcome: empty means the record was taken, anything else
    // says why it was refused. A file whose bytes could not be fetched has already returned above
    // and is not moved.
    const std::string why = decode(bytes.Value());
    if (why.empty()) return ReadOutcome::Decoded;
    // Moved away so the next write cannot replace what may still be recovered by hand.
    auto aside = engine::Files::KeepAside(path);
    const std::string where = aside ? "kept aside as '" + aside.Value().filename().string() + "'"
                                    : "could not be moved aside (" + aside.Error() + ")";
    engine::Log::Error(
        engine::Format("SESSION: '{0}' is not a readable {1} file ({2}); it {3}, using the starting values.",
                       fileName, recordTypeName, why, where));
    return ReadOutcome::Unreadable;
}

bool Write(std::string_view fileName, std::span<const uint8_t> bytes) {
    auto written = engine::Files::WriteAllBytes(PathOf(fileName), bytes);
    if (!written)
        engine::Log::Error(engine::Format(
            "SESSION: could not save '{0}' ({1}); the previous file is unchanged and play goes on.", fileName,
            written.Error()));
    return written.Ok();
}

void LogSanitized(std::string_view fileName) {
    engine::Log::Warning(
        engine::Format("SESSION: '{0}' held values out of their ranges; those were reset.", fileName));
}

// As the serializer writes and reads a [name, record] pair.
std::vector<uint8_t> EncodeRecord(std::string_view recordName, std::type_index type, const void* record,
                                  engine::DataFormat format) {
    const nlohmann::json tree =
        nlohmann::json::array({std::string(recordName), engine::detail::EncodeRegistered(type, record)});
    return engine::Serializer::WriteTree(tree, format);
}

// The record is filled before the name is compared, so it may hold partial or foreign values when
// an error text comes back. BaseSession therefore decodes into a scratch object and takes it over
// only on success.
std::string DecodeRecord(std::span<const uint8_t> bytes, std::string_view recordName, std::type_index type,
                         void* record, engine::DataFormat format) {
    std::string name;
    try {
        const nlohmann::json tree = engine::Serializer::ReadTree(bytes, format);
        // Checked before indexing, since reading past the end of a const JSON array is undefined.
        if (!tree.is_array() || tree.size() != 2) engine::detail::ThrowWrongType("a pair", tree);
        engine::Codec<std::string>::Decode(tree[0], name);
        engine::detail::DecodeRegistered(type, tree[1], record);
    } catch (const engine::DecodeError& error) {
        return error.what();
    } catch (const std::exception& error) {
        // Other standard exceptions, such as those of the JSON library, also end as text, so the
        // caller has one kind of failure to handle.
        return engine::DecodeError(error.what()).what();
    }
    if (name != recordName) return "it holds a '" + name + "' record";
    return {};
}

// Encodes the bare record, without the name that EncodeRecord puts in front.
std::string RecordJson(std::type_index type, const void* record) {
    const auto bytes = engine::Serializer::WriteTree(engine::detail::EncodeRegistered(type, record),
                                                     engine::DataFormat::JSON);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace session_files

}  // namespace Gravik
