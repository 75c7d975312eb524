#pragma once

namespace velmora::server {

class ApiServer;

// Each group of endpoints adds its routes to the server.
void addHealthRoutes(ApiServer& server);
void addAuthRoutes(ApiServer& server);
void addBackupRoutes(ApiServer& server);

} // namespace velmora::server
