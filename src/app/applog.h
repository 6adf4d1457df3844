#pragma once

#include <QLoggingCategory>

// What the application object and its units say about start-up, the store and the documents.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
