#pragma once
// The points of a stunt race: each stunt while it runs, and the total, which counts up towards the points
// banked.

#include "overlays/overlay.h"

#include <cstdint>
#include <memory>

/// What arcade scoring tells the points display of a view.
class IArcadePoints
{
public:
    virtual ~IArcadePoints() = default;
    /// A running stunt gains points; a new one takes a free entry. Points of 0 do nothing.
    virtual void AddStuntPoints(int32_t type, int32_t points) = 0;
    /// The stunt ended without banking.
    virtual void CloseStunt(int32_t type) = 0;
    /// The stunt's points go to the total.
    virtual void BankStunt(int32_t type) = 0;
    virtual int32_t ShownTotal() const = 0;
    virtual int32_t RealTotal() const = 0;
};

inline constexpr int32_t kSpecialStunt = 9;
inline constexpr int32_t kStuntTypes = 16;

/// The stunt names arcade scoring shows, by type; a type without a name shows no entry.
void SetStuntNames(const char* const names[kStuntTypes]);

/// The step by which the shown total moves towards the real one, for their difference.
int32_t ArcadeCountStep(int32_t difference);

/// The display of a view; null when the view has none.
IArcadePoints* HudArcadePoints(int view);

/// The display of one view, which HudArcadePoints finds.
std::unique_ptr<Overlay> MakeArcadePoints(int view);
