#pragma once

#include <QString>

#include <ctime>

namespace app {

// "2014年7月6日10时38分17秒"; trailing zero parts of the time of day are left out, down to the date alone.
QString format_date_time(const std::tm& local_time);

} // namespace app
