#include "search/keyword_finder.h"
#include "values/findings.h"
#include "window_search/keyword_search.h"
