/*
 * Builds a CIdleSettle whose two callbacks work on the app's environment: the first picks how
 * urgent settling is, the second settles.
 */
#include "core/app/year_file_settle.h"

#include "core/app/idle_settle.h"
#include "core/app/kv_app.h"

namespace {
// The idle period after which memory past its bound goes back.
constexpr int kBoundIdleMs = 1000;
} // namespace

CIdleSettle* InstallYearFileSettle(CKvApp& app, QObject* parent)
{
    // The callbacks keep this pointer, so app must outlive the returned object.
    CKvApp* program = &app;
    return new CIdleSettle(
        [program] {
            const CKvEnv& env = program->GetEnv();
            if (env.MemoryPastBound())
                return CIdleSettle::Soon;
            return env.MemoryToSettle() ? CIdleSettle::WhenAway : CIdleSettle::Nothing;
        },
        [program] { program->GetEnv().SettleMemory(); }, kBoundIdleMs, kUserAwayMs, parent);
}
