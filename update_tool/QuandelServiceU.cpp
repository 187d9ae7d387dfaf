#include "QuandelServiceU.h"

void CKiszolgalo::WriteFile(const QString&, const QString&) {}
bool CKiszolgalo::CopyDir(const QString&, const QString&, QWidget*) { return false; }
void CKiszolgalo::MakeDir(const QString&) {}
bool CKiszolgalo::DeleteDirectory(const QString&, bool) { return false; }
QString CKiszolgalo::GetAppVersion(const QString& current) { return current; }
QString CKiszolgalo::getDateFormat() { return QStringLiteral("dd.MM.yyyy"); }
int CKiszolgalo::getErrorCodeFromErrormessage(const QString&) { return 0; }
void CKiszolgalo::SplitDelimeter1(QChar, const QString&, QStringList& Strings) { Strings.clear(); }
