#include "windows/shell/DocumentPage.h"
