/*
 * Turns save requests into commits, at most one per outermost transaction.
 */
#include "platform/prefs/PreferenceStore.h"

namespace engine {

bool PreferenceStore::Save() {
    if (OpenTransactions > 0) {
        SaveAsked = true;
        return false;
    }
    if (Commit()) {
        Failed = false;
        return true;
    }
    Failed = true;
    ++Failures;
    return false;
}

SaveTransaction::~SaveTransaction() {
    // The count drops first, so that Save() below finds no open transaction and commits.
    if (--Store.OpenTransactions > 0 || !Store.SaveAsked) return;
    Store.SaveAsked = false;
    Store.Save();
}

} // namespace engine
