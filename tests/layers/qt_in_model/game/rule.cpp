// A model source that uses the toolkit: the layer check must refuse it.
#include <QString>
