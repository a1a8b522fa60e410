/*
 * Constructs the hidden utility widget, setting only its object name.
 */
#include "windows/startup/tform_util.h"

TForm_Util::TForm_Util()
{
    setObjectName(QStringLiteral("Form_Util"));
}
