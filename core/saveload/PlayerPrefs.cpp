/*
 * Stores records in the shared key-value store in one of two layouts, chosen by the declared mode.
 * The JSON layout keeps one encoded text under the file name and loads it through a fresh record.
 * The per-field layout passes a FieldEntries visitor to the record's Fields function, which writes
 * or reads one plain text entry for each single-valued field. Both layouts share the final store
 * Save, which decides whether TrySave succeeds.
 */
#include "core/saveload/PlayerPrefs.h"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "core/extensions/ExceptionExtensions.h"
#include "engine/base/Log.h"
#include "engine/serialization/JsonText.h"
#include "engine/storage/KeyValueStore.h"

namespace magicshop {
namespace {

constexpr const char* kPrefsSource = "magicshop::PlayerPrefs";

// Formats without regard to the locale, in the shortest form that reads back to the same value.
// The 64 characters are ample for every type used here: a double needs at most 24.
template <typename N>
std::string NumberText(N value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Accepts a text only when all of it is a number in range for N. "12" gives 12, while "12abc"
// fails because parsing stops before the end. The value is assigned last, so a failure leaves it
// unchanged.
template <typename N>
bool ParseNumber(const std::string& text, N& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    N parsed{};
    auto result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc() || result.ptr != end) return false;
    value = parsed;
    return true;
}

// Visits the top-level fields of a record, writing each into the store or reading it back.
class FieldEntries final : public engine::FieldVisitor {
public:
    // The store is held by reference and must outlive the visitor. The record name is used in
    // warnings only; keys are built from the file name.
    FieldEntries(engine::KeyValueStore& store, std::string fileName, std::string recordName, bool reading)
        : store_(store),
          fileName_(std::move(fileName)),
          recordName_(std::move(recordName)),
          reading_(reading) {}

    bool IsReading() const override { return reading_; }

    void Field(std::string_view name, bool& value) override {
        Entry(
            name, "bool", value, [](bool v) { return std::string(v ? "True" : "False"); },
            [](const std::string& t, bool& v) {
                // Saving writes "True" or "False"; reading also takes the lower-case forms and
                // rejects everything else, including "1".
                bool isTrue = t == "True" || t == "true";
                if (!isTrue && t != "False" && t != "false") return false;
                v = isTrue;
                return true;
            });
    }
    void Field(std::string_view name, int& value) override { Number(name, "int", value); }
    void Field(std::string_view name, std::int64_t& value) override { Number(name, "std::int64_t", value); }
    void Field(std::string_view name, float& value) override { Number(name, "float", value); }
    void Field(std::string_view name, double& value) override { Number(name, "double", value); }
    void Field(std::string_view name, std::string& value) override {
        Entry(
            name, "std::string", value, [](const std::string& v) { return v; },
            [](const std::string& t, std::string& v) {
                v = t;
                return true;
            });
    }

    bool BeginRecord(std::string_view name) override { return Skip(name); }
    void EndRecord() override {}
    bool BeginList(std::string_view name, size_t&) override { return Skip(name); }
    void Element(size_t) override {}
    void EndList() override {}
    void Reference(std::string_view name, std::unique_ptr<engine::ReferenceField>) override { Skip(name); }
    std::string Path() const override { return recordName_; }

private:
    // Runs while saving and while loading, so a nested record or list causes a warning in both
    // directions.
    bool Skip(std::string_view name) {
        engine::Log::Warning(engine::FormatMessage(kNotSingle, {name, recordName_}));
        return false;
    }

    template <typename N>
    void Number(std::string_view name, const char* typeName, N& value) {
        Entry(
            name, typeName, value, [](N v) { return NumberText(v); },
            [](const std::string& t, N& v) { return ParseNumber(t, v); });
    }

    // Shared path of all single-valued fields: the reading flag picks the direction, and the two
    // callables convert between value and text. A parse callable must leave the value alone when
    // it returns false, because the warning promises that.
    template <typename V, typename Format, typename Parse>
    void Entry(std::string_view name, const char* typeName, V& value, Format format, Parse parse) {
        // An int field "gold" in file "save" gets the key "int/save/gold". The type name is part
        // of the stored format: changing a field's type or one of these names makes existing
        // entries unreachable.
        std::string key = std::string(typeName) + "/" + fileName_ + "/" + std::string(name);
        if (!reading_) {
            store_.SetString(key, format(value));
            return;
        }
        // A field without an entry, such as one added after the last save, keeps its current value
        // without a warning.
        if (!store_.HasKey(key)) return;
        std::string text = store_.GetString(key);
        if (!parse(text, value))
            engine::Log::Warning(engine::FormatMessage(kNotConvertibleText, {text, key, typeName}));
    }

    static constexpr const char* kNotSingle = PlayerPrefs::kNotSingleValue;
    static constexpr const char* kNotConvertibleText = PlayerPrefs::kNotConvertible;

    engine::KeyValueStore& store_;
    std::string fileName_;
    std::string recordName_;
    bool reading_;
};

// The per-field layout calls Fields directly, so it has to run the record's hooks itself. Records
// without hooks are passed over.
void RunHook(engine::Serializable& record, bool before) {
    if (auto* hooks = dynamic_cast<engine::SerializationCallbacks*>(&record)) {
        before ? hooks->OnBeforeSerialize() : hooks->OnAfterDeserialize();
    }
}

}  // namespace

bool PlayerPrefs::TrySave(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                          PlayerPrefsMode playerPrefsMode) {
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    if (playerPrefsMode == PlayerPrefsMode::PlayerPrefsToJson) {
        std::string text = engine::JsonText::Write(data.Current());
        // Checked before SetString, so a record that cannot be written does not replace the stored
        // entry.
        if (text.empty()) {
            ExceptionExtensions::Debug("The record could not be written as JSON.", {}, kPrefsSource);
            return false;
        }
        store.SetString(fileName, encryption.Encode(text));
    } else {
        engine::Serializable& record = data.Current();
        // The hook must run before the fields are visited, so that the members it prepares are the
        // ones stored.
        RunHook(record, true);
        FieldEntries entries(store, fileName, data.ShortTypeName(), false);
        record.Fields(entries);
    }
    if (!store.Save()) {
        ExceptionExtensions::Debug("The key-value store could not be written.", {}, kPrefsSource);
        return false;
    }
    return true;
}

bool PlayerPrefs::TryLoad(ISaveRecord& data, const std::string& fileName, IEncryption& encryption,
                          PlayerPrefsMode playerPrefsMode) {
    engine::KeyValueStore& store = engine::KeyValueStore::Shared();
    if (playerPrefsMode == PlayerPrefsMode::PlayerPrefsToJson) {
        std::string text;
        encryption.Decode(store.GetString(fileName), text);
        std::string error;
        if (!engine::JsonText::Read(text, data.Fresh(), &error)) {
            ExceptionExtensions::Debug(error, {}, kPrefsSource);
            data.ResetToDefault();
            return false;
        }
        data.CommitFresh();
        return true;
    }
    // Reads straight into the caller's record, not a fresh one, so fields without a usable entry
    // keep the caller's values. The result is true however many entries were found.
    engine::Serializable& record = data.Current();
    FieldEntries entries(store, fileName, data.ShortTypeName(), true);
    record.Fields(entries);
    // Runs after all fields are read, so the hook can rebuild state from them.
    RunHook(record, false);
    return true;
}

}  // namespace magicshop
