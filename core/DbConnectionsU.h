#pragma once

namespace db { class Connection; }

// The connections the data modules hold, for the core code that reads the
// databases without depending on the data modules. The modules register
// their connections when they are made and remove them when they go; the
// pointer is null before that. A registered connection may be closed.
void setYearConnection(db::Connection* connection);
db::Connection* yearConnection();
void setMasterConnection(db::Connection* connection);
db::Connection* masterConnection();
