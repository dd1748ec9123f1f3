// The rule that two values of a document give bytes they share the same
// contents, whether the bytes are shared by the values' places in the image
// or only by what their writes change.
#include "cli/ImportPlanner.hpp"
#include "core/mapper/DoorEdit.hpp"
#include "core/mapper/EnemyList.hpp"
#include "core/species/EditorCycle.hpp"
#include "core/species/SpeciesRecordPlace.hpp"

namespace kelt::cli::importer {

void Claims::Run(RomImage& image, const std::vector<ByteRange>& footprint, const std::string& path,
                 const std::function<void()>& write) {
    std::vector<std::vector<std::uint8_t>> before;
    for (const ByteRange& r : footprint) before.push_back(image.ReadRecord(r.first, r.end - r.first));
    write();
    for (std::size_t k = 0; k < footprint.size(); ++k) {
        const auto after = image.ReadRecord(footprint[k].first, footprint[k].end - footprint[k].first);
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[k][i]) continue;
            const std::int64_t offset = footprint[k].first + static_cast<std::int64_t>(i);
            const auto [it, fresh] = claims_.try_emplace(offset, path);
            if (!fresh)
                Refuse(it->second + " and " + path,
                       "both change the byte at " + OffsetText(offset) + ", to different values; make them agree");
        }
    }
}

std::optional<std::string> Claims::WriterIn(std::int64_t first, std::int64_t end, const std::string& path) const {
    for (auto it = claims_.lower_bound(first); it != claims_.end() && it->first < end; ++it)
        if (it->second != path) return it->second;
    return std::nullopt;
}

std::vector<ByteRange> Footprint(std::int64_t first, std::int64_t length) { return {{first, first + length}}; }

void CheckGivenValues(const ImportPlan& plan, const ImageModel& readBack, const Claims& claims) {
    const ImageModel& b = plan.before;
    const ImageModel& a = plan.after;
    const auto& offsets = SpeciesOffsetTable();
    for (const ImportPlan::Given& g : plan.given) {
        std::int64_t first = 0, end = 0;
        bool same = true;
        switch (g.kind) {
            case ImportPlan::Given::Kind::Species: {
                const int s = static_cast<int>(g.index);
                // A field the record does not own (a placed enemy's record
                // reaches into the next entry) is the list's, not the species'.
                for (int f = 0; f < 4; ++f)
                    if (SpeciesOwnsField(offsets[g.index], f))
                        same &= SpeciesFieldValue(readBack.values, s, f) == SpeciesFieldValue(a.values, s, f);
                first = offsets[g.index];
                end = first + 8;
                break;
            }
            case ImportPlan::Given::Kind::List: {
                // The list's own bytes end with its end mark and kill count;
                // the rows after them show the next list's bytes, which this
                // list's write never touches.
                const PopulationRows& want = a.rooms[g.index].rows;
                const PopulationRows& got = readBack.rooms[g.index].rows;
                const int endRow = EndRowOf(want);
                for (int r = 0; r < endRow; ++r)
                    same &= got[static_cast<std::size_t>(r)] == want[static_cast<std::size_t>(r)];
                if (endRow < kPopulationRows) {
                    const EnemyRow& g2 = got[static_cast<std::size_t>(endRow)];
                    const EnemyRow& w2 = want[static_cast<std::size_t>(endRow)];
                    same &= g2.species == w2.species && (g2.x & 0xFF) == (w2.x & 0xFF);
                }
                const PopulationSpan span = PopulationSpanOf(b.rooms[g.index].population);
                first = span.first;
                end = span.first + span.length;
                break;
            }
            case ImportPlan::Given::Kind::Door:
                same = readBack.doors[g.index].bytes == a.doors[g.index].bytes;
                first = b.doors[g.index].position - 1;
                end = first + kDoorWindowSize;
                break;
        }
        if (same) continue;
        const auto writer = claims.WriterIn(first, end, g.path);
        Refuse((writer ? *writer : std::string("another value")) + " and " + g.path,
               "both give the bytes at " + OffsetText(first) + " to " + OffsetText(end - 1) +
                   ", differently: the first's write changes what the second gives; make them agree");
    }
}

}  // namespace kelt::cli::importer
