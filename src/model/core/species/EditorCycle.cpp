#include "core/species/EditorCycle.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/image/HexText.hpp"
#include "core/species/EditorChanges.hpp"
#include "core/species/SpeciesRecordPlace.hpp"

namespace kelt {
namespace {

// PROP index of each species field, in the record's order: hit points,
// damage, width, height at o, o+2, o+4, o+6.
constexpr std::array<int, 4> kFieldBoxes = {0, 1, 3, 4};

std::array<std::int32_t*, 4> Fields(EditorValues& v, int s) {
    const auto i = static_cast<std::size_t>(s);
    return {&v.SpeciesHitPoints[i], &v.SpeciesDamage[i], &v.SpeciesWidth[i], &v.SpeciesHeight[i]};
}

std::array<std::int32_t, 4> Fields(const EditorValues& v, int s) {
    const auto i = static_cast<std::size_t>(s);
    return {v.SpeciesHitPoints[i], v.SpeciesDamage[i], v.SpeciesWidth[i], v.SpeciesHeight[i]};
}

BoxRef Prop(int i) { return {BoxKind::Prop, i}; }
BoxRef Stats(int i) { return {BoxKind::Stats, i}; }

// The boxes as the clamps would leave them, without touching them: the texts
// set are held back, in their order, until Apply puts them into the boxes.
// So a write that fails leaves every box as the user typed it.
class HeldBackBoxes : public EditorBoxView {
public:
    explicit HeldBackBoxes(EditorBoxView& boxes) : boxes_(boxes) {}
    std::string BoxText(BoxRef box) const override {
        for (auto it = set_.rbegin(); it != set_.rend(); ++it)
            if (it->first.kind == box.kind && it->first.index == box.index) return it->second;
        return boxes_.BoxText(box);
    }
    void SetBoxText(BoxRef box, const std::string& text) override { set_.emplace_back(box, text); }
    void Apply() {
        for (const auto& [box, text] : set_) boxes_.SetBoxText(box, text);
    }

private:
    EditorBoxView& boxes_;
    std::vector<std::pair<BoxRef, std::string>> set_;
};

void ClampBox(EditorBoxView& boxes, BoxRef box, int bound) {
    const std::string replacement = ClampedText(boxes.BoxText(box), bound);
    if (!replacement.empty()) boxes.SetBoxText(box, replacement);
}

}  // namespace

EditorValues LoadEditorValues(RomImage& image, const std::array<std::int32_t, kSpeciesCount>& offsets) {
    EditorValues v;
    // The records lie close together: one read brings them all in.
    const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
    image.ReadRecord(*lo, *hi + 8 - *lo);
    for (int s = 0; s < kSpeciesCount; ++s) {
        const std::int64_t o = offsets[static_cast<std::size_t>(s)];
        auto fields = Fields(v, s);
        for (int f = 0; f < 4; ++f) *fields[static_cast<std::size_t>(f)] = image.ReadWord(o + 2 * f);
    }
    for (int row = 0; row < kSettingCount; ++row) {
        const GameSetting& g = GameSettings()[static_cast<std::size_t>(row)];
        if (g.kind == SettingKind::Word) {
            v.SettingWords[static_cast<std::size_t>(row)] = image.ReadWord(g.offset);
        } else {
            auto& bytes = v.TimerBytes[static_cast<std::size_t>(row)];
            bytes[0] = image.ReadByte(g.offset);
            bytes[1] = image.ReadByte(g.offset + 1);
        }
    }
    return v;
}

void ShowEditorValues(const EditorValues& values, int species, EditorBoxView& boxes) {
    const auto fields = Fields(values, species);
    for (int f = 0; f < 4; ++f)
        boxes.SetBoxText(Prop(kFieldBoxes[static_cast<std::size_t>(f)]),
                         DecimalText(fields[static_cast<std::size_t>(f)]));
    for (int box : kStatsShowOrder) {
        const StatsBox& b = StatsBoxes()[static_cast<std::size_t>(box)];
        const auto row = static_cast<std::size_t>(b.row);
        boxes.SetBoxText(Stats(box), b.timerByte < 0
                                         ? DecimalText(values.SettingWords[row])
                                         : HexByteText(values.TimerBytes[row][static_cast<std::size_t>(b.timerByte)]));
    }
}

void ClampEditorBoxes(EditorBoxView& boxes) {
    for (int i = 0; i < kPropBoxCount; ++i) ClampBox(boxes, Prop(i), 65535);
    for (int box : kStatsClampOrder) ClampBox(boxes, Stats(box), StatsBoxes()[static_cast<std::size_t>(box)].clamp);
}

void CollectEditorValues(const EditorBoxView& boxes, int species, EditorValues& values) {
    auto fields = Fields(values, species);
    for (int f = 0; f < 4; ++f)
        *fields[static_cast<std::size_t>(f)] =
            CollectedWord(boxes.BoxText(Prop(kFieldBoxes[static_cast<std::size_t>(f)])));
    for (int box = 0; box < kStatsBoxCount; ++box) {
        const StatsBox& b = StatsBoxes()[static_cast<std::size_t>(box)];
        const auto row = static_cast<std::size_t>(b.row);
        const std::string text = boxes.BoxText(Stats(box));
        if (b.timerByte < 0)
            values.SettingWords[row] = CollectedWord(text);
        else
            values.TimerBytes[row][static_cast<std::size_t>(b.timerByte)] = CollectedTimerByte(text);
    }
}

void WriteEditorValues(RomImage& image, const std::array<std::int32_t, kSpeciesCount>& offsets, int species,
                       const EditorValues& values, const EditedBoxes* only) {
    const std::int64_t o = offsets[static_cast<std::size_t>(species)];
    const auto fields = Fields(values, species);
    // Fields beyond those the species owns belong to whatever follows its
    // record; they are shown but never written, whatever the boxes hold.
    const int owned = SpeciesFieldsOwned(static_cast<std::int32_t>(o));
    for (int f = 0; f < owned; ++f)
        if (!only || only->prop[static_cast<std::size_t>(kFieldBoxes[static_cast<std::size_t>(f)])])
            image.WriteWord(o + 2 * f, fields[static_cast<std::size_t>(f)]);
    // A setting is written when all is, or when one of its boxes was edited
    // (a timer's minutes and seconds are two boxes, one byte each).
    std::array<bool, kSettingCount> rowEdited{};
    std::array<std::array<bool, 2>, kSettingCount> byteEdited{};
    for (int box = 0; box < kStatsBoxCount; ++box) {
        if (only && !only->stats[static_cast<std::size_t>(box)]) continue;
        const StatsBox& b = StatsBoxes()[static_cast<std::size_t>(box)];
        rowEdited[static_cast<std::size_t>(b.row)] = true;
        if (b.timerByte >= 0) byteEdited[static_cast<std::size_t>(b.row)][static_cast<std::size_t>(b.timerByte)] = true;
    }
    for (int row = 0; row < kSettingCount; ++row) {
        const auto r = static_cast<std::size_t>(row);
        const GameSetting& g = GameSettings()[r];
        if (g.kind == SettingKind::Word) {
            if (!only || rowEdited[r]) image.WriteWord(g.offset, values.SettingWords[r]);
        } else {
            const auto& bytes = values.TimerBytes[r];
            if (!only || byteEdited[r][0]) image.WriteByte(g.offset, bytes[0]);
            if (!only || byteEdited[r][1]) image.WriteByte(g.offset + 1, bytes[1]);
        }
    }
}

EditedBoxes EditedSince(const ShownBoxes& shown, const EditorBoxView& boxes) {
    EditedBoxes e;
    for (int i = 0; i < kPropBoxCount; ++i)
        e.prop[static_cast<std::size_t>(i)] = boxes.BoxText(Prop(i)) != shown.prop[static_cast<std::size_t>(i)];
    for (int i = 0; i < kStatsBoxCount; ++i)
        e.stats[static_cast<std::size_t>(i)] = boxes.BoxText(Stats(i)) != shown.stats[static_cast<std::size_t>(i)];
    return e;
}

int EditedCount(const EditedBoxes& edited) {
    int n = 0;
    for (const bool e : edited.prop) n += e ? 1 : 0;
    for (const bool e : edited.stats) n += e ? 1 : 0;
    return n;
}

void RememberShown(ShownBoxes& shown, const EditorBoxView& boxes, std::uint64_t outsideChanges) {
    shown.outsideChanges = outsideChanges;
    for (int i = 0; i < kPropBoxCount; ++i) shown.prop[static_cast<std::size_t>(i)] = boxes.BoxText(Prop(i));
    for (int i = 0; i < kStatsBoxCount; ++i) shown.stats[static_cast<std::size_t>(i)] = boxes.BoxText(Stats(i));
}

// The whole cycle in one opening of the image: the write, then the load,
// which reads what the write will leave. Both reach the file at its close,
// or, on any failure, neither does and the boxes and state stay as they were.
bool RunEditorCycle(EditorSession& session, EditorBoxView& boxes, int species) {
    const bool writeBack = session.SpeciesShownFlag;
    EditorValues collected = session.values;
    EditedBoxes edited;
    HeldBackBoxes clamped(boxes);
    if (writeBack) {
        // What the user changed is told from the texts as typed, not clamped.
        if (session.shown) edited = EditedSince(*session.shown, boxes);
        ClampEditorBoxes(clamped);
        CollectEditorValues(clamped, session.CurrentSpecies, collected);
    }
    bool changedOnDisk = false;
    const EditorValues loaded = WithImage(session.image, [&](RomImage& image) {
        if (!writeBack) return LoadEditorValues(image, session.offsets);
        const EditorValues onDisk = LoadEditorValues(image, session.offsets);
        // Another program wrote the file: only a change of the values
        // the window read counts, not one of other bytes or of the time.
        changedOnDisk =
            session.shown && image.OutsideChanges() != session.shown->outsideChanges && onDisk != session.values;
        WriteEditorValues(image, session.offsets, session.CurrentSpecies, collected, changedOnDisk ? &edited : nullptr);
        EditorValues after = LoadEditorValues(image, session.offsets);
        // The step is named by what the file held and what it will hold.
        image.NameStep(EditorChangeText(onDisk, after, session.CurrentSpecies));
        return after;
    });
    // Only now, with the write done, do the boxes take the clamped texts.
    clamped.Apply();
    session.values = loaded;
    session.CurrentSpecies = static_cast<std::int16_t>(species);
    ShowEditorValues(session.values, species, boxes);
    session.SpeciesShownFlag = true;
    if (session.shown) RememberShown(*session.shown, boxes, session.image.OutsideChanges());
    return changedOnDisk;
}

bool SelectSpecies(EditorSession& session, EditorBoxView& boxes, int species) {
    return RunEditorCycle(session, boxes, species);
}

bool SetProperties(EditorSession& session, EditorBoxView& boxes) {
    return RunEditorCycle(session, boxes, session.CurrentSpecies);
}

void ReloadEditorValues(EditorSession& session) {
    session.values =
        WithImage(session.image, [&](RomImage& image) { return LoadEditorValues(image, session.offsets); });
}

void ShowImageAgain(EditorSession& session, EditorBoxView& boxes) {
    if (!session.SpeciesShownFlag) return;
    ReloadEditorValues(session);
    ShowEditorValues(session.values, session.CurrentSpecies, boxes);
    if (session.shown) RememberShown(*session.shown, boxes, session.image.OutsideChanges());
}

}  // namespace kelt
