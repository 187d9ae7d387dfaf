// shared fixtures: to come
