#pragma once
// What the import's planners share: the document's shape checks, the plan
// each adds to, and the rule that two values give shared bytes one content.
// Each planner takes its member of the document and adds to the plan what it
// changes, refusing the document at the first value that breaks a rule.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/DocumentText.hpp"
#include "core/gamemodel/ImageModel.hpp"
#include "cli/ImportDocument.hpp"
#include "cli/StrictDocument.hpp"

namespace kelt::cli::importer {

[[noreturn]] void Refuse(const std::string& where, const std::string& rule);

std::string Str(std::int64_t v);
std::string OffsetText(std::int64_t offset);
std::string Listed(const std::vector<std::string>& names);

void OnlyMembers(const Json& j, const std::string& path, const std::vector<std::string>& allowed);
void ExpectObject(const Json& j, const std::string& path, const std::string& what);
void ExpectArray(const Json& j, const std::string& path, const std::string& what);
bool HexDigitsOnly(const std::string& s);
int HexValue(const Json& j, const std::string& path, int digits);

// The document being planned and the plan its members add to.
class PlanContext {
public:
    PlanContext(const StrictDocument& doc, ImportPlan& plan) : doc(doc), plan(plan) {}

    std::int64_t Whole(const Json& j, const std::string& path, std::int64_t lo, std::int64_t hi) const {
        return WholeNumber(doc, j, path, lo, hi);
    }
    void Changed(const std::string& unit, const std::string& path) { plan.paths.try_emplace(unit, path); }
    void GivenValue(ImportPlan::Given::Kind kind, std::size_t index, const std::string& path) {
        plan.given.push_back({kind, index, path});
    }

    const StrictDocument& doc;
    ImportPlan& plan;
};

void PlanSpecies(PlanContext& ctx, const Json& list, const std::string& path);
void PlanSettings(PlanContext& ctx, const Json& settings, const std::string& path);
void PlanPalettes(PlanContext& ctx, const Json& palettes, const std::string& path);
void PlanIntroText(PlanContext& ctx, const Json& j, const std::string& path);
void PlanRooms(PlanContext& ctx, const Json& list, const std::string& path);
void PlanDoors(PlanContext& ctx, const Json& list, const std::string& path);

// Each write of the import runs through here: the bytes it changes are
// claimed, and a byte another write already changed to something else
// refuses the document.
class Claims {
public:
    void Run(RomImage& image, const std::vector<ByteRange>& footprint, const std::string& path,
             const std::function<void()>& write);

    // The document member whose write changed a byte of [first, end), other
    // than `path`, if any.
    std::optional<std::string> WriterIn(std::int64_t first, std::int64_t end, const std::string& path) const;

private:
    std::map<std::int64_t, std::string> claims_;
};

std::vector<ByteRange> Footprint(std::int64_t first, std::int64_t length);

// A value the document gives, changed or not, that another value's write
// changed otherwise (as `readBack` shows): the document gives those bytes
// two contents.
void CheckGivenValues(const ImportPlan& plan, const ImageModel& readBack, const Claims& claims);

}  // namespace kelt::cli::importer
