#pragma once

#include "publisher/header_controls.h"
#include "publisher/publisher_settings.h"
#include "publisher/qq_contact.h"

namespace publisher {

// Points the header links at the publisher's site, fetches the QQ status pictures and the latest-software
// page, shows its first three entries as links and lays out the header. Runs on a worker thread: every
// control update is carried to the window's thread and is in place before the task reads anything back.
void load_latest_software(const HeaderControls& controls, const PublisherSettings& settings,
                          const QqContact& qq_contact);

// Starts load_latest_software on a detached thread of its own; nothing waits for it.
void start_latest_software_task(const HeaderControls& controls, const PublisherSettings& settings,
                                const QqContact& qq_contact);

} // namespace publisher
