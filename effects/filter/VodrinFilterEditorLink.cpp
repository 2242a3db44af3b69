// The filter's editor hook. The filter has no window yet, so it answers
// null; its editor class, when it comes, is created here.
#include "VodrinFilter.h"

QNEditor* VodrinFilter::createEditor() {
    return nullptr;
}
