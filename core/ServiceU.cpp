// core services: to come
